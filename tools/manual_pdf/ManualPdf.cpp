// Typesets the user manual, written in Markdown, as an A4 PDF: Qt reads the
// Markdown and lays the pages out, so the build needs nothing beyond Qt.
//
//   manual_pdf <manual.md> <manual.pdf> <title>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextTable>

#include <cstdio>

namespace {

// QTextDocument::print adds 2 cm on every side to the writer's own margin.
constexpr qreal WriterMarginMm = 5;
constexpr qreal PrintMarginMm = 20;
constexpr qreal BodyPointSize = 10;
constexpr qreal TableCellPadding = 3;

int fail(const QString& text) {
    std::fprintf(stderr, "manual_pdf: %s\n", qPrintable(text));
    return 1;
}

// The text column's width in the document's units (1/96 inch), which
// pictures wider than it are shrunk to.
qreal columnWidth() {
    const qreal mm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter).width() -
                     2 * (WriterMarginMm + PrintMarginMm);
    return mm / 25.4 * 96;
}

// Printing lays out a copy of the document, which finds pictures only by
// their full path; pictures wider than the column are shrunk to it. False
// when the picture cannot be read.
bool placePicture(QTextCursor& cursor, const QTextFragment& fragment, const QDir& folder) {
    QTextImageFormat picture = fragment.charFormat().toImageFormat();
    picture.setName(folder.absoluteFilePath(picture.name()));
    const QSize natural = QImageReader(picture.name()).size();
    if (!natural.isValid())
        return false;
    if (natural.width() > columnWidth()) {
        picture.setWidth(columnWidth());
        picture.setHeight(columnWidth() * natural.height() / natural.width());
    }
    cursor.setPosition(fragment.position());
    cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
    cursor.setCharFormat(picture);
    return true;
}

// Pictures are named relative to the manual's own folder. An error text
// naming the first picture that cannot be read.
QString placePictures(QTextDocument& document, const QDir& folder) {
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat() && !placePicture(cursor, fragment, folder))
                return fragment.charFormat().toImageFormat().name() +
                       QStringLiteral(": no such picture");
        }
    }
    return {};
}

// Markdown tables come without room between their text and their rules.
void padTables(QTextDocument& document) {
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            QTextTableFormat format = table->format();
            format.setCellPadding(TableCellPadding);
            table->setFormat(format);
        }
    }
}

void setUpWriter(QPdfWriter& writer, const QString& title) {
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Ventaro"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(WriterMarginMm, WriterMarginMm, WriterMarginMm, WriterMarginMm),
                          QPageLayout::Millimeter);
}

// Reads the manual into the document; an error text when it cannot.
QString readManual(QTextDocument& document, const QString& path) {
    QFile markdown(path);
    if (!markdown.open(QIODevice::ReadOnly))
        return path + QStringLiteral(": ") + markdown.errorString();
    QFont body = document.defaultFont();
    body.setPointSizeF(BodyPointSize);
    document.setDefaultFont(body);
    document.setMarkdown(QString::fromUtf8(markdown.readAll()));
    padTables(document);
    return placePictures(document, QFileInfo(path).absoluteDir());
}

// Writes the pages whole or not at all; an error text when it cannot.
QString writePdf(const QTextDocument& document, const QString& path, const QString& title) {
    QSaveFile pdf(path);
    if (!pdf.open(QIODevice::WriteOnly))
        return path + QStringLiteral(": ") + pdf.errorString();
    {
        QPdfWriter writer(&pdf);
        setUpWriter(writer, title);
        document.print(&writer);
    }
    return pdf.commit() ? QString() : path + QStringLiteral(": ") + pdf.errorString();
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return fail(QStringLiteral("usage: manual_pdf <manual.md> <manual.pdf> <title>"));
    QTextDocument document;
    QString error = readManual(document, args.at(1));
    if (error.isEmpty())
        error = writePdf(document, args.at(2), args.at(3));
    return error.isEmpty() ? 0 : fail(error);
}
