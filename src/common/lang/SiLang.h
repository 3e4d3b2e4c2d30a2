#pragma once

#include <QMultiHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include "GestioneLingua.h"
#include "LanguageTranslator.h"
#include "TranslationTable.h"

class QWidget;

// A window's translator ("siLang1"): brings the window's captions, tool tips,
// item lists and property texts to the dispatcher's language from the
// window's table, and gives the window its message texts.
//
// Construct it once the window's elements exist: it belongs to the window and
// attaches to the dispatcher at once, so a window created after a switch starts
// in the active language. Elements are found by object name among the objects
// the window owns, menus and their actions included, but not inside a child
// window that has a translator of its own.
class SiLang final : public QObject, public LanguageTranslator {
    Q_OBJECT

public:
    // `excluded` names elements that never take a caption or item list from
    // the table, beyond the edit fields and memos, which never do. Without a
    // dispatcher the window stays as designed, in Italian.
    SiLang(QWidget* window, TranslationTable table, GestioneLingua* dispatcher,
           const QStringList& excluded = {});
    ~SiLang() override;

    // The dispatcher's active language; Italian once the dispatcher is gone.
    int language() const;

    // A message text in the active language, Italian where the table has none.
    QString message(const QString& id) const;

    // A cell of the table in the active language, empty where it has none.
    QString text(TableSection section, const QString& id) const;

    void applyLanguage(int language) override;
    void languageChanged() override;

signals:
    // The window's change-language handler hangs here; raised once per switch,
    // after every window has applied the new language.
    void ChangeLanguage();

private:
    using Elements = QMultiHash<QString, QObject*>;

    Elements elements() const;
    void collect(QObject* owner, Elements& found) const;
    void applyCaptions(const Elements& found, int language) const;
    void applyHints(const Elements& found, int language) const;
    void applyItems(const Elements& found, int language) const;
    void applyProperties(const Elements& found, int language) const;

    QWidget* window_;
    TranslationTable table_;
    QPointer<GestioneLingua> dispatcher_;
    QSet<QString> excluded_;
};
