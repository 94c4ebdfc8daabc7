#pragma once

#include <QString>

namespace kv {

// The maker's pages, each reached through the redirection page of its web server with the key,
// this version and the product name in the query.
enum class WebPage { Home, FreeSoftware, Quizzes, Downloads, Features, Donations };

QString webAddress(WebPage page);
QString webAddressForKey(const QString &key);
// The maker's web server, a build setting, with its trailing "/".
QString makerServer();
// The maker's address for mails about the program (feedback, questionnaires sent), a build
// setting.
QString makerContactAddress();

} // namespace kv
