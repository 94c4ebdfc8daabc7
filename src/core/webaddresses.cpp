/*
 * Builds every page address in one place: a page is turned into its key, and the key is put into
 * the query of the server's redirection page.
 */
#include "core/webaddresses.h"

#include "core/product.h"

namespace kv {

QString makerServer()
{
    return QStringLiteral(KV_MAKER_SERVER);
}

QString makerContactAddress()
{
    return QStringLiteral(KV_MAKER_CONTACT);
}

QString webAddressForKey(const QString &key)
{
    // The parts are joined as they stand, without percent-encoding, so a key must already be fit
    // for a query.
    return makerServer() + QStringLiteral("redirprog.php?url=") + key + QStringLiteral("&ver=") +
           productVersion() + QStringLiteral("&prog=") + productName();
}

QString webAddress(WebPage page)
{
    switch (page) {
    case WebPage::Home:
        return webAddressForKey(QStringLiteral("kv_index"));
    case WebPage::FreeSoftware:
        return webAddressForKey(QStringLiteral("appsovx"));
    case WebPage::Quizzes:
        return webAddressForKey(QStringLiteral("kv_quiz"));
    case WebPage::Downloads:
        return webAddressForKey(QStringLiteral("kv_download"));
    case WebPage::Features:
        return webAddressForKey(QStringLiteral("kv_features"));
    case WebPage::Donations:
        return webAddressForKey(QStringLiteral("dons"));
    }
    // Reached only by a value outside the enumeration. Without a default label, compilers can warn
    // when a new page has no case.
    return {};
}

} // namespace kv
