/*
 * Builds the information page and the dialogs and actions behind its buttons. The build texts and
 * the icon are merged into one InfoTexts value, from which the page is laid out; each button
 * handler keeps its own copy, so nothing later changes what a built page shows or copies. Empty
 * texts are mostly replaced by a fallback at the moment of display, while empty links or long
 * texts disable their button instead.
 */
#include "views/info_tab.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDesktopServices>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int pageMargin = 18;
constexpr int pageSpacing = 12;

QString orFallback(const QString& text, const QString& fallback)
{
    return text.isEmpty() ? fallback : text;
}

// Without an icon the application's window icon is used. The pixmap is taken here once, so an icon
// changed later does not reach a label that already exists.
QLabel* newIconLabel(const QIcon* icon)
{
    auto* label = new QLabel();
    label->setObjectName(QStringLiteral("infoIcon"));
    label->setFixedSize(infoIconSize, infoIconSize);
    // The conditional yields a temporary QIcon, as windowIcon() returns by value; binding it to a
    // const reference keeps it alive until the function ends.
    const QIcon& shown = icon != nullptr ? *icon : QApplication::windowIcon();
    label->setPixmap(shown.pixmap(infoIconSize, infoIconSize));
    return label;
}

// The widgets and inner layouts are created without a parent; they get one when the caller adds
// the returned row to the page's layout.
QHBoxLayout* newHeaderRow(const InfoTexts& texts)
{
    auto* title = new QLabel(infoTitleFormat.arg(orFallback(texts.Title, infoTitleFallback)));
    title->setObjectName(QStringLiteral("infoTitle"));
    title->setTextFormat(Qt::RichText);
    title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* subtitle
        = new QLabel(infoSubtitlePrefix + orFallback(texts.Subtitle, infoSubtitleFallback));
    subtitle->setObjectName(QStringLiteral("infoSubtitle"));
    subtitle->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* titles = new QVBoxLayout();
    titles->addWidget(title);
    titles->addWidget(subtitle);

    auto* row = new QHBoxLayout();
    row->setSpacing(pageSpacing);
    row->addWidget(newIconLabel(texts.Icon));
    row->addLayout(titles);
    row->addStretch();
    return row;
}

QPushButton* newButton(const QString& caption, const char* name, bool enabled)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(QLatin1String(name));
    button->setEnabled(enabled);
    return button;
}

// Shared frame of both text dialogs: the viewer above a row with the close
// button; returns when the dialog is closed.
void runTextDialog(QWidget* parent, const QString& title, QWidget* viewer)
{
    // The dialog lives on the stack, and setLayout makes it the parent of the viewer and the
    // button. All of them are destroyed on return, so callers must pass a viewer from new and not
    // use it afterwards.
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setModal(true);
    auto* layout = new QVBoxLayout();
    layout->addWidget(viewer);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* close = new QPushButton(dialogCloseCaption);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    dialog.setLayout(layout);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.resize(infoDialogWidth, infoDialogHeight);
    // Blocks in a nested event loop until the dialog closes; the viewer's texts must therefore be
    // set before this function is called.
    dialog.exec();
}

} // namespace

// A single icon for the whole run, returned by mutable reference so that start-up code can assign
// it. Its address stays valid until the program exits, which lets InfoTexts keep a plain pointer
// to it. Assign it before the page is built.
QIcon& applicationIcon()
{
    static QIcon icon;
    return icon;
}

QWidget* buildInfoTab(App& app, QWidget* parent)
{
    app.InfoPage = buildInfoPage(parent, buildInfoTexts());
    return app.InfoPage;
}

InfoTexts buildInfoTexts()
{
    return composeInfoTexts(compiledBuildTexts(), &applicationIcon());
}

// Starts from a copy of the shared template, so the template itself stays unchanged. With all
// three parts empty the build line reads "Commit: not recorded · Built: undated · Qt: unknown", so
// it is never empty here. The subtitle is passed on as it is, even empty, because its fallback is
// applied where it is shown.
InfoTexts composeInfoTexts(const BuildTexts& build, const QIcon* icon)
{
    InfoTexts texts = infoTemplate();
    texts.Subtitle = build.Subtitle;
    texts.BuildLine = buildLineFormat.arg(orFallback(build.PartOne, buildPartOneFallback),
        orFallback(build.PartTwo, buildPartTwoFallback),
        orFallback(build.PartThree, buildPartThreeFallback));
    texts.PageNote = orFallback(build.Note, buildPartOneFallback);
    texts.Icon = icon;
    return texts;
}

QWidget* buildInfoPage(QWidget* parent, const InfoTexts& texts)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("infoPage"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(pageMargin, pageMargin, pageMargin, pageMargin);
    layout->setSpacing(pageSpacing);
    layout->addLayout(newHeaderRow(texts));

    // With neither link there would be only a bare prefix, so the whole label is left out.
    if (!texts.Link.isEmpty() || !texts.SecondLink.isEmpty()) {
        auto* links = new QLabel(buildInfoLinksHtml(texts.Link, texts.SecondLink));
        links->setObjectName(QStringLiteral("infoLinks"));
        links->setTextFormat(Qt::RichText);
        links->setOpenExternalLinks(true);
        layout->addWidget(links);
    }

    auto* panel = new QTextBrowser();
    panel->setObjectName(QStringLiteral("infoText"));
    panel->setOpenExternalLinks(true);
    panel->setReadOnly(true);
    panel->setMinimumHeight(infoTextMinimumHeight);
    panel->setHtml(buildInfoPageHtml(texts));
    layout->addWidget(panel);

    QPushButton* copy = newButton(copyInfoCaption, "copyInfoButton", true);
    // Buttons without content stay visible but disabled, which keeps the row's layout the same for
    // every set of texts.
    QPushButton* link = newButton(openLinkCaption, "openLinkButton", !texts.Link.isEmpty());
    QPushButton* html = newButton(htmlTextCaption, "htmlTextButton", !texts.HtmlText.isEmpty());
    QPushButton* plain = newButton(plainTextCaption, "plainTextButton", !texts.PlainText.isEmpty());
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(copy);
    buttons->addWidget(link);
    buttons->addWidget(html);
    buttons->addWidget(plain);
    layout->addLayout(buttons);

    // The handlers capture the texts by value because the reference passed in may be gone by the
    // time of a click. Using the page as context object drops the connections when the page is
    // destroyed, so the captured page pointer is not used after that.
    QObject::connect(copy, &QPushButton::clicked, page, [texts] { onCopyInfoClicked(texts); });
    QObject::connect(link, &QPushButton::clicked, page, [texts] { onOpenLinkClicked(texts); });
    QObject::connect(
        html, &QPushButton::clicked, page, [page, texts] { onHtmlTextButtonClicked(page, texts); });
    QObject::connect(plain, &QPushButton::clicked, page,
        [page, texts] { onPlainTextButtonClicked(page, texts); });
    return page;
}

// Escaping turns a quote in a link into an entity, so it cannot end the href attribute early. The
// separator appears only between two links; one link alone gives the prefix, that link and the
// suffix.
QString buildInfoLinksHtml(const QString& link, const QString& secondLink)
{
    QString html = infoLinksPrefix;
    if (!link.isEmpty())
        html += infoFirstLinkFormat.arg(link.toHtmlEscaped());
    if (!link.isEmpty() && !secondLink.isEmpty())
        html += infoLinksSeparator;
    if (!secondLink.isEmpty())
        html += infoSecondLinkFormat.arg(secondLink.toHtmlEscaped());
    return html + infoLinksSuffix;
}

// The year is read when the HTML is built, so a page left open over New Year keeps the old one.
// The build tag comes straight from the compiled texts, as InfoTexts has no field for it.
QString buildInfoPageHtml(const InfoTexts& texts)
{
    // QString::arg takes at most nine texts, all of them at once, so no value
    // is searched again for placeholders.
    return infoPageHtmlFormat.arg(orFallback(texts.Title, infoTitleFallback),
        orFallback(texts.Subtitle, infoSubtitleFallback),
        orFallback(texts.BuildLine, infoBuildLineFallback), compiledBuildTexts().Tag,
        infoFixedTextOne, infoFixedTextTwo, texts.PageNote,
        QString::number(QDate::currentDate().year()));
}

// The plain-text counterpart of the page for the clipboard: it takes the same fallbacks but leaves
// out the page note and the year. The argument order must match the placeholders in
// infoSummaryFormat.
QString buildInfoSummary(const InfoTexts& texts)
{
    return infoSummaryFormat.arg(orFallback(texts.Title, infoTitleFallback),
        orFallback(texts.Subtitle, infoSubtitleFallback),
        orFallback(texts.BuildLine, infoBuildLineFallback), compiledBuildTexts().Tag,
        infoFixedTextOne, infoFixedTextTwo);
}

void showHtmlTextDialog(QWidget* parent, const InfoTexts& texts)
{
    auto* viewer = new QTextBrowser();
    viewer->setOpenExternalLinks(true);
    viewer->setReadOnly(true);
    viewer->setHtml(texts.HtmlText);
    runTextDialog(parent, htmlDialogTitle, viewer);
}

void showPlainTextDialog(QWidget* parent, const InfoTexts& texts)
{
    auto* viewer = new QPlainTextEdit();
    viewer->setReadOnly(true);
    viewer->setPlainText(texts.PlainText);
    runTextDialog(parent, plainDialogTitle, viewer);
}

void onCopyInfoClicked(const InfoTexts& texts)
{
    // Sets the ordinary clipboard, not the mouse selection that X11 keeps apart from it.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard != nullptr)
        clipboard->setText(buildInfoSummary(texts), QClipboard::Clipboard);
}

void onOpenLinkClicked(const InfoTexts& texts)
{
    // The button is already disabled for an empty link; the test covers direct calls. Tolerant
    // mode lets QUrl correct common slips such as an unencoded space.
    if (!texts.Link.isEmpty())
        QDesktopServices::openUrl(QUrl(texts.Link, QUrl::TolerantMode));
}

void onHtmlTextButtonClicked(QWidget* page, const InfoTexts& texts)
{
    showHtmlTextDialog(page, texts);
}

void onPlainTextButtonClicked(QWidget* page, const InfoTexts& texts)
{
    showPlainTextDialog(page, texts);
}
