#include "main/EditorWindow.h"

#include "appearance/EditorTheme.h"
#include "main/BracketMatch.h"
#include "main/CodeView.h"
#include "main/DiskWatch.h"
#include "main/DocumentRegistry.h"
#include "main/ElidedLabel.h"
#include "main/FindBar.h"
#include "main/FoldedPreviewPanel.h"
#include "main/LineRuler.h"
#include "main/ProgressiveLoad.h"
#include "main/ReloadBar.h"
#include "main/StatusText.h"
#include "main/SyntaxColoring.h"
#include "platform/Preferences.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/WindowFrame.h"
#include "text/Graphemes.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>
#include <utility>

namespace {
// Bracket marks: the system orange and red of the platform the editor first ran on.
QColor matchedBracketColor() {
    QColor color(255, 149, 0);
    color.setAlphaF(0.5);
    return color;
}

QColor unmatchedBracketColor() {
    QColor color(255, 59, 48);
    color.setAlphaF(0.45);
    return color;
}

QTextEdit::ExtraSelection bracketMark(QTextDocument* document, qsizetype position, const QColor& color) {
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(document);
    mark.cursor.setPosition(int(position));
    mark.cursor.setPosition(int(position + 1), QTextCursor::KeepAnchor);
    mark.format.setBackground(color);
    return mark;
}
} // namespace

EditorWindow::EditorWindow(std::optional<QString> path, TextFile file, std::optional<FileDigest> saved,
                           QString untitledName, Preferences* preferences, Dialogs* dialogs)
    : EditorWindow(Document(std::move(path), std::move(file), std::move(saved), std::move(untitledName)), preferences,
                   dialogs) {}

EditorWindow::EditorWindow(Document document, Preferences* preferences, Dialogs* dialogs)
    : document_(std::move(document)), preferences_(preferences), dialogs_(dialogs) {
    highlightWork_ = new QTimer(this);
    highlightWork_->setSingleShot(true);
    highlightWork_->setInterval(recolorDelayMs);
    connect(highlightWork_, &QTimer::timeout, this, &EditorWindow::recolor);

    page_ = new QWidget;
    page_->resize(1050, 700);
    page_->setMinimumSize(550, 320);
    codeView_ = new CodeView;
    codeView_->setObjectName(QStringLiteral("codeView"));
    codeView_->setDocument(&document_);
    lineRuler_ = new LineRuler(codeView_);
    lineRuler_->setDocument(&document_);
    codeView_->language = language();
    codeView_->setUndoRedoEnabled(true);
    codeView_->setReadOnly(false);
    codeView_->setTabChangesFocus(false);
    codeView_->setFrameShape(QFrame::NoFrame);
    codeView_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Qt spaces text from every edge by the document margin; the inset is 8 at the sides.
    codeView_->document()->setDocumentMargin(8);
    coloring_ = new SyntaxColoring(codeView_);
    connect(coloring_, &SyntaxColoring::coloured, this, &EditorWindow::noteColoured);
    // A text over the colour limit may never need the engine: it starts with the first job.
    if (document_.text().size() <= colorLimit)
        coloring_->prepare(language());
    diskWatch_ = new DiskWatch(this);
    connect(diskWatch_, &DiskWatch::touched, this, [this] { checkDisk(false); });
    buildInterface();

    // Font, palette and wrap go in before the text: each of them makes Qt lay out every block
    // again, which costs nothing while the document is empty. Colouring waits for the text.
    building_ = true;
    applyPreferences();
    loadFontPreference();
    building_ = false;

    if (document_.text().size() > ProgressiveLoad::threshold) {
        // A long file shows its first screen now and fills in from the event loop; until then
        // bracket marks wait and the status line shows the progress. The document takes the
        // view's line breaks at once, so that colouring can start on the final text.
        adoptViewText();
        loader_ = new ProgressiveLoad(codeView_, document_.text(), this);
        loader_->showProgressIn(status_->parentWidget());
        codeView_->setLoading(true);
        connect(loader_, &ProgressiveLoad::progressed, this, [this] { updateStatus(); });
        connect(loader_, &ProgressiveLoad::finished, this, [this] {
            // An answer given during the load stays said once it is in, as it would on a text
            // loaded whole, until the caret or another command speaks.
            const QString note = std::exchange(loadingNote_, QString());
            recolor();
            updateStatus(note.isEmpty() ? std::nullopt : std::optional<QString>(note));
            // The commands that waited for the whole text, in the order given.
            codeView_->setLoading(false);
        });
    } else {
        codeView_->setPlainText(document_.text());
        adoptViewText();
    }

    connect(codeView_->document(), &QTextDocument::contentsChange, this, &EditorWindow::noteChange);
    connect(codeView_->document(), &QTextDocument::contentsChanged, this, &EditorWindow::textDidChange);
    connect(codeView_, &QPlainTextEdit::cursorPositionChanged, this, &EditorWindow::textViewDidChangeSelection);
    connect(codeView_, &QPlainTextEdit::selectionChanged, this, &EditorWindow::textViewDidChangeSelection);

    recolor();
    updateStatus();
    // The file was read just now: showing the window need not read it again to compare.
    if (document_.savedStamp())
        diskWatch_->readAt(*document_.savedStamp());

    page_->installEventFilter(this);
    page_->setFocusProxy(codeView_);
    codeView_->setFocus();
}

EditorWindow::~EditorWindow() { delete page_; }

QWidget* EditorWindow::page() const { return page_; }

Preferences& EditorWindow::preferences() const { return preferences_ ? *preferences_ : Preferences::shared(); }

Dialogs& EditorWindow::dialogs() const { return dialogs_ ? *dialogs_ : Dialogs::shared(); }

bool EditorWindow::loading() const { return loader_ && !loader_->done(); }

void EditorWindow::adoptViewText() {
    if (std::optional<QString> held = ProgressiveLoad::asViewHolds(document_.text()))
        document_.setText(std::move(*held));
}

void EditorWindow::noteChange(int from, int removed, int added) {
    // Qt reports each change before any other listener hears of it, so the document follows it
    // at the cost of the edit instead of taking the whole text again on every keystroke.
    QTextDocument* view = codeView_->document();
    const qsizetype length = view->characterCount() - 1;
    // A range may reach the view's closing separator, which the text does not hold.
    const qsizetype oldEnd = std::min<qsizetype>(qsizetype(from) + removed, document_.text().size());
    const qsizetype newEnd = std::min<qsizetype>(qsizetype(from) + added, length);
    if (from >= 0 && from <= oldEnd && from <= newEnd) {
        QTextCursor inserted(view);
        inserted.setPosition(from);
        inserted.setPosition(int(newEnd), QTextCursor::KeepAnchor);
        QString units = inserted.selectedText();
        units.replace(QChar::ParagraphSeparator, u'\n');
        if (document_.replace(from, oldEnd - from, units) && document_.text().size() == length)
            return;
    }
    // A report that does not add up: the view's text is the one the user sees.
    document_.setText(codeView_->text());
}

void EditorWindow::noteColoured() {
    // The colouring's spans serve the fold and the outline for as long as the text stays as it is.
    if (std::optional<QList<SyntaxSpan>> spans = coloring_->currentSpans(language()))
        document_.setSpans(document_.generation(), std::move(*spans));
    emit recolored();
}

bool EditorWindow::isFolded() const { return foldedPreview_ && !foldedPreview_->isHidden(); }

void EditorWindow::setLanguage(const Language& language) {
    unfold();
    document_.setLanguage(language);
    codeView_->language = language;
    recolor();
    updateStatus();
}

void EditorWindow::recolor() {
    highlightWork_->stop();
    if (building_)
        return;
    const QString& current = text();
    SyntaxColoring::Palette palette;
    for (Token token : Tokens::all)
        palette[size_t(token)] = color(token);
    // Emits recolored() once the spans are in: at once when known, else from the worker.
    coloring_->recolor(current, language(), palette, current.size() <= colorLimit);
    // An imported language whose definition changed colours afresh under the same name.
    if (!coloring_->currentSpans(language()))
        document_.forgetSpans();
    highlightBraces();
}

bool EditorWindow::recolorPending() const { return highlightWork_->isActive() || coloring_->busy(); }

QColor EditorWindow::color(Token token) const { return EditorTheme::tokenColor(token, preferences()).toQColor(); }

void EditorWindow::applyColorsEverywhere() { coloring_->applyAll(); }

void EditorWindow::updateStatus(const std::optional<QString>& message) {
    QString line;
    if (loading()) {
        // A command answered meanwhile (no match, nothing to fold) still says so.
        if (message)
            loadingNote_ = *message;
        line = QStringLiteral("Loading… %1 %").arg(loader_->percent());
        if (!loadingNote_.isEmpty())
            line += QStringLiteral(" — ") + loadingNote_;
    } else if (isFolded()) {
        line = StatusText::folded(foldedPreview_->regions().size(), language().name);
    } else if (message) {
        line = *message;
    } else {
        const QTextCursor cursor = codeView_->textCursor();
        const qsizetype start = cursor.selectionStart();
        const qsizetype end = std::min<qsizetype>(cursor.selectionEnd(), text().size());
        const LineIndex& index = document_.lineIndex();
        const qsizetype row = index.line(start);
        const qsizetype selected = end > start ? Graphemes::count(QStringView(text()).sliced(start, end - start)) : 0;
        line = StatusText::position(row, StatusText::column(start, index.starts.value(row)), selected,
                                    language().name, document_.file().newline);
    }
    status_->setText(line);
    status_->setToolTip(line);

    const QString title = fileName() + QStringLiteral("[*]");
    if (page_->windowTitle() != title)
        page_->setWindowTitle(title);
    page_->setWindowFilePath(path().value_or(QString()));
    // The file followed for changes on disk is the represented file; a new one starts afresh.
    if (diskWatch_->path() != path().value_or(QString())) {
        diskWatch_->follow(path());
        reloadBar_->hide();
    }
    page_->setWindowModified(dirty());
}

void EditorWindow::highlightBraces() {
    if (loading())
        return;
    QList<QTextEdit::ExtraSelection> marks;
    const QTextCursor cursor = codeView_->textCursor();
    if (!cursor.hasSelection()) {
        if (const auto found = BracketMatch::at(text(), cursor.position())) {
            QTextDocument* document = codeView_->document();
            if (found->match) {
                marks << bracketMark(document, found->bracket, matchedBracketColor())
                      << bracketMark(document, *found->match, matchedBracketColor());
            } else {
                marks << bracketMark(document, found->bracket, unmatchedBracketColor());
            }
        }
    }
    if (!marks.isEmpty() || !codeView_->extraSelections().isEmpty())
        codeView_->setExtraSelections(marks);
}

void EditorWindow::textDidChange() {
    lineRuler_->update();
    findBar_->forgetLastMatch();
    updateStatus();
    highlightWork_->start();
}

void EditorWindow::textViewDidChangeSelection() {
    // Qt reports a caret move and a selection change separately; one refresh serves both.
    const QTextCursor cursor = codeView_->textCursor();
    const std::array<quint64, 3> seen{quint64(cursor.anchor()), quint64(cursor.position()), document_.generation()};
    if (seen == selectionSeen_)
        return;
    selectionSeen_ = seen;
    updateStatus();
    highlightBraces();
    lineRuler_->update();
}

void EditorWindow::ensureTabBarVisible() {
    if (WindowFrame* frame = WindowFrame::of(page_))
        frame->showTabBar();
}

void EditorWindow::newWindowForTab() {
    if (DocumentRegistry* registry = DocumentRegistry::shared())
        registry->newTab();
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == page_) {
        if (event->type() == QEvent::Close) {
            if (!windowShouldClose()) {
                event->ignore();
                return true;
            }
            windowWillClose();
        } else if (event->type() == QEvent::Resize) {
            windowDidResize();
        } else if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) {
            // Activating a window or switching to its tab looks at the disk again.
            checkDisk(true);
        }
    }
    return QObject::eventFilter(watched, event);
}
