#pragma once

#include <QString>

// The scripts of the web pages, as fixed texts: the values of a questionnaire are given to them
// as script variables written by the page builders.
namespace kv::webscripts {

// The cookies of the quiz (read, written, carried in the address where the browser keeps no
// cookie for pages opened from disk), and going to another page with them.
QString cookies();

// The question pages: countdown, checking of each mode, solutions, next page.
QString questionPage();

// Hangman and jumbled letters, on top of questionPage().
QString hangman();
QString jumbledLetters();

} // namespace kv::webscripts
