#pragma once

#include <QString>

// Text put into the generated web pages, each escaped for the place it goes to, so that no
// question, answer, name or comment can end its element or its script or run anything.
namespace kv::html {

// Element content: "&", "<", ">" and both quotes as entities, line breaks as "<br>"; characters
// outside code page 1252 as numeric references.
QString text(const QString &value);

// An attribute value written between double quotes.
QString attribute(const QString &value);

// A JavaScript string literal with its single quotes. Everything but plain printable ASCII is
// written as a \uXXXX escape, and so are "<", ">", "&" and both quotes: no text can end the
// script element ("</script>", "<!--") or the string, whatever the browser.
QString scriptString(const QString &value);

// A file name as a relative link: a space as "%20" (as links always had it), and every other
// byte outside unreserved characters percent-encoded in UTF-8.
QString linkPath(const QString &fileName);

// A colour (0xRRGGBB) as HTML writes it: "#RRGGBB".
QString colour(unsigned rgb);

// Characters that code page 1252 cannot hold, as numeric references; the rest unchanged. The
// pages are written in code page 1252.
QString referencesOutsideCp1252(const QString &value);

} // namespace kv::html
