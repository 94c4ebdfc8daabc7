#pragma once

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QTextDocument>
#include <QWidget>

// What a screen reader finds in a window, read through the accessibility interfaces that Qt
// hands to AT-SPI: controls it cannot name, labels that show an access key but lead nowhere,
// and parts of hidden pages that still claim to be on screen.
namespace kv::test {

struct AccessibilityFindings
{
    QStringList unnamed;
    QStringList unlinked;
    QStringList hiddenShown;
    bool isEmpty() const
    {
        return unnamed.isEmpty() && unlinked.isEmpty() && hiddenShown.isEmpty();
    }
    QString text() const
    {
        return QStringLiteral("sans nom : %1\nétiquettes sans contrôle : %2\ncachés mais "
                              "montrés : %3")
            .arg(unnamed.join(u", "), unlinked.join(u", "), hiddenShown.join(u", "));
    }
};

inline QString describeInterface(QAccessibleInterface *iface)
{
    QObject *object = iface->object();
    return QStringLiteral("%1(role %2)")
        .arg(object ? QString::fromLatin1(object->metaObject()->className()) +
                          (object->objectName().isEmpty() ? QString() : u' ' + object->objectName())
                    : QStringLiteral("élément"))
        .arg(int(iface->role()));
}

inline void walkAccessible(QAccessibleInterface *iface, bool parentHidden,
                           AccessibilityFindings &findings, int depth = 0)
{
    if (!iface || !iface->isValid() || depth > 60)
        return;
    const QAccessible::State state = iface->state();
    // Qt 6.4 gives the rows of a list or a table a state from their geometry alone: those of a
    // hidden list still say they are on screen. Widgets are what this checks.
    const bool item = !iface->object() || !iface->object()->isWidgetType();
    if (parentHidden && !state.invisible && !item)
        findings.hiddenShown.append(describeInterface(iface));
    const bool hidden = parentHidden || state.invisible;
    // A name of punctuation alone ("...") says nothing either.
    static const QRegularExpression saysSomething(QStringLiteral("[\\p{L}\\p{N}]"));
    if (!hidden && state.focusable && !iface->text(QAccessible::Name).contains(saysSomething))
        findings.unnamed.append(describeInterface(iface) + u' ' + iface->text(QAccessible::Name));
    static const QRegularExpression accessKey(QStringLiteral("&[^&\\s]"));
    if (auto *label = qobject_cast<QLabel *>(iface->object());
        label && !hidden && label->textFormat() != Qt::RichText &&
        !Qt::mightBeRichText(label->text()) && label->text().contains(accessKey) && !label->buddy())
        findings.unlinked.append(label->text());
    for (int i = 0; i < iface->childCount(); ++i)
        walkAccessible(iface->child(i), hidden, findings, depth + 1);
}

inline AccessibilityFindings accessibilityFindings(QWidget *window)
{
    AccessibilityFindings findings;
    walkAccessible(QAccessible::queryAccessibleInterface(window), false, findings);
    return findings;
}

// The accessible names of the controls that Tab reaches from the focus, `count` of them.
inline QStringList tabStops(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i) {
        QWidget *focus = QApplication::focusWidget();
        if (!focus)
            break;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(focus);
        names.append(iface ? iface->text(QAccessible::Name) : QString());
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return names;
}

} // namespace kv::test
