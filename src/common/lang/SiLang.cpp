/*
 * Applies a window's translation table to its live elements whenever the dispatcher switches
 * language. Each switch first gathers the elements by name, then goes through the captions, hints,
 * items and properties sections and hands each text to the matching function for that kind.
 * Message texts are not pushed to elements but looked up on request in the active language. The
 * object attaches itself on construction and detaches on destruction, so the dispatcher holds it
 * only while it exists.
 */
#include "SiLang.h"

#include <QWidget>

#include "ElementTexts.h"

namespace {

// The rows of a section that have a text in the language, with that text.
template <typename Apply>
void ForEachText(const TranslationTable& table, TableSection section, int language, Apply apply) {
    for (const TranslationRow& row : table.rows(section)) {
        const QString text = row.text(language);
        // An empty cell leaves the element with the text it already shows, rather than blanking
        // it.
        if (!text.isEmpty())
            apply(row.id, text);
    }
}

} // namespace

SiLang::SiLang(QWidget* window, TranslationTable table, GestioneLingua* dispatcher,
               const QStringList& excluded)
    : QObject(window)
    , window_(window)
    , table_(std::move(table))
    , dispatcher_(dispatcher)
    , excluded_(excluded.cbegin(), excluded.cend()) {
    setObjectName(QStringLiteral("siLang1"));
    // Attaching comes last because the dispatcher may call applyLanguage at once, which needs the
    // window, the table and the excluded names in place.
    if (dispatcher_)
        dispatcher_->attach(this);
}

SiLang::~SiLang() {
    // The pointer turns null if the dispatcher is destroyed first, and then there is nothing to
    // detach from.
    if (dispatcher_)
        dispatcher_->detach(this);
}

int SiLang::language() const {
    return dispatcher_ ? dispatcher_->activeLanguage() : Language::Italian;
}

QString SiLang::message(const QString& id) const {
    return table_.message(id, language());
}

QString SiLang::text(TableSection section, const QString& id) const {
    return table_.text(section, id, language());
}

void SiLang::applyLanguage(int language) {
    // Gathered anew at each switch, so elements created since the last one are included and no
    // pointers to deleted ones are kept.
    const Elements found = elements();
    applyCaptions(found, language);
    applyHints(found, language);
    applyItems(found, language);
    applyProperties(found, language);
}

void SiLang::languageChanged() {
    emit ChangeLanguage();
}

// The window is entered under its class name as well as its object name, so a table row may use
// either.
SiLang::Elements SiLang::elements() const {
    Elements found;
    found.insert(QString::fromLatin1(window_->metaObject()->className()), window_);
    if (!window_->objectName().isEmpty())
        found.insert(window_->objectName(), window_);
    collect(window_, found);
    return found;
}

// Walks the tree depth first. A child that directly owns another translator is skipped with
// everything below it. Unnamed objects are not entered, but their children are still visited.
void SiLang::collect(QObject* owner, Elements& found) const {
    for (QObject* child : owner->children()) {
        // Another window's elements may share names with ours; its own
        // translator looks after them.
        if (auto* other = child->findChild<SiLang*>(QString(), Qt::FindDirectChildrenOnly);
            other && other != this)
            continue;
        if (!child->objectName().isEmpty())
            found.insert(child->objectName(), child);
        collect(child, found);
    }
}

void SiLang::applyCaptions(const Elements& found, int language) const {
    ForEachText(table_, TableSection::Captions, language,
                [&](const QString& id, const QString& text) {
                    if (excluded_.contains(id))
                        return;
                    // Several elements may share a name, and each of them takes the text.
                    for (QObject* element : found.values(id))
                        TakeCaption(element, window_, text);
                });
}

// The excluded names are not consulted here: such an element still takes its tool tip.
void SiLang::applyHints(const Elements& found, int language) const {
    ForEachText(table_, TableSection::Hints, language, [&](const QString& id, const QString& text) {
        for (QObject* element : found.values(id))
            TakeHint(element, text);
    });
}

void SiLang::applyItems(const Elements& found, int language) const {
    ForEachText(table_, TableSection::Items, language, [&](const QString& id, const QString& text) {
        if (excluded_.contains(id))
            return;
        for (QObject* element : found.values(id))
            TakeItems(element, text);
    });
}

// Row ids here have the form element.property and are split at the first dot:
// "Edit1.placeholderText" sets placeholderText on the elements named Edit1. An id without a dot,
// or with nothing before it, is skipped.
void SiLang::applyProperties(const Elements& found, int language) const {
    ForEachText(table_, TableSection::Properties, language,
                [&](const QString& id, const QString& text) {
                    const qsizetype dot = id.indexOf(QLatin1Char('.'));
                    if (dot <= 0)
                        return;
                    const QByteArray property = id.mid(dot + 1).toLatin1();
                    for (QObject* element : found.values(id.left(dot)))
                        TakeProperty(element, property.constData(), text);
                });
}
