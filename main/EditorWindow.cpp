#include "main/EditorWindow.h"

#include "appearance/EditorTheme.h"
#include "main/BracketMatch.h"
#include "text/CanonicalText.h"
#include "main/CodeView.h"
#include "main/DiskWatch.h"
#include "main/DocumentRegistry.h"
#include "main/ElidedLabel.h"
#include "main/LineRuler.h"
#include "main/ProgressiveLoad.h"
#include "main/ReloadBar.h"
#include "main/StatusText.h"
#include "main/SyntaxColoring.h"
#include "platform/widgets/WindowFrame.h"
#include "syntax/Graphemes.h"


#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>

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

EditorWindow::EditorWindow(std::optional<QString> path, TextFile file, std::optional<QByteArray> bytes,
                           QString untitledName)
    : untitledName(std::move(untitledName)), file(std::move(file)), savedBytes(std::move(bytes)),
      path_(std::move(path)) {
    savedText = this->file.text;
    language_ = Language::detect(path_.value_or(QString()), savedText);

    highlightWork_ = new QTimer(this);
    highlightWork_->setSingleShot(true);
    highlightWork_->setInterval(recolorDelayMs);
    connect(highlightWork_, &QTimer::timeout, this, &EditorWindow::recolor);

    page_ = new QWidget;
    page_->resize(1050, 700);
    page_->setMinimumSize(550, 320);
    editor = new CodeView;
    gutter = new LineRuler(editor);
    editor->language = language_;
    editor->setUndoRedoEnabled(true);
    editor->setReadOnly(false);
    editor->setTabChangesFocus(false);
    editor->setFrameShape(QFrame::NoFrame);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Qt spaces text from every edge by the document margin; the inset is 8 at the sides.
    editor->document()->setDocumentMargin(8);
    gutter->setIndex(LineIndex(savedText));
    coloring_ = new SyntaxColoring(editor);
    connect(coloring_, &SyntaxColoring::coloured, this, &EditorWindow::recolored);
    coloring_->prepare(language_);
    diskWatch_ = new DiskWatch(this);
    connect(diskWatch_, &DiskWatch::touched, this, [this] { checkDisk(false); });
    buildInterface();

    // Font, palette and wrap go in before the text: each of them makes Qt lay out every block
    // again, which costs nothing while the document is empty. Colouring waits for the text.
    building_ = true;
    applyPreferences();
    loadFontPreference();
    building_ = false;

    // The text view breaks lines at these as well, so its text is savedText unless one occurs.
    const bool converted = std::any_of(savedText.cbegin(), savedText.cend(), [](QChar c) {
        return c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
    });
    if (savedText.size() > ProgressiveLoad::threshold) {
        // A long file shows its first screen now and fills in from the event loop; until then the
        // text is savedText, colouring and bracket marks wait, and the status line shows progress.
        loader_ = new ProgressiveLoad(editor, savedText, this);
        loader_->showProgressIn(status->parentWidget());
        connect(loader_, &ProgressiveLoad::progressed, this, [this] { updateStatus(); });
        connect(loader_, &ProgressiveLoad::finished, this, [this, converted] {
            if (converted) {
                text_ = editor->text();
                gutter->setIndex(LineIndex(text_));
                ++edits_;
            }
            recolor();
            updateStatus();
        });
    } else {
        editor->setPlainText(savedText);
    }
    text_ = converted && !loading() ? editor->text() : savedText;
    textEdit_ = edits_;
    if (converted && !loading())
        gutter->setIndex(LineIndex(text_));

    connect(editor->document(), &QTextDocument::contentsChange, this, &EditorWindow::noteChange);
    connect(editor->document(), &QTextDocument::contentsChanged, this, &EditorWindow::textDidChange);
    connect(editor, &QPlainTextEdit::cursorPositionChanged, this, &EditorWindow::textViewDidChangeSelection);
    connect(editor, &QPlainTextEdit::selectionChanged, this, &EditorWindow::textViewDidChangeSelection);

    recolor();
    updateStatus();

    page_->installEventFilter(this);
    page_->setFocusProxy(editor);
    editor->setFocus();
}

EditorWindow::~EditorWindow() { delete page_; }

QWidget* EditorWindow::page() const { return page_; }

void EditorWindow::noteChange(int from, int removed, int added) {
    ++edits_;
    // Qt reports each change before any other listener hears of it, so the copy of the text can
    // follow it in place instead of being copied whole on every keystroke.
    if (textEdit_ != edits_ - 1)
        return;
    QTextDocument* document = editor->document();
    const qsizetype length = document->characterCount() - 1;
    // A range may reach the document's closing separator, which the text does not hold.
    const qsizetype oldEnd = std::min<qsizetype>(qsizetype(from) + removed, text_.size());
    const qsizetype newEnd = std::min<qsizetype>(qsizetype(from) + added, length);
    if (from < 0 || from > oldEnd || from > newEnd)
        return;
    QTextCursor inserted(document);
    inserted.setPosition(from);
    inserted.setPosition(int(newEnd), QTextCursor::KeepAnchor);
    QString units = inserted.selectedText();
    units.replace(QChar::ParagraphSeparator, u'\n');
    text_.replace(from, oldEnd - from, units);
    if (text_.size() == length)
        textEdit_ = edits_;
}

bool EditorWindow::loading() const { return loader_ && !loader_->done(); }

void EditorWindow::finishLoading() const {
    if (loading())
        loader_->finish();
}

const QString& EditorWindow::text() const {
    // Whoever asks for the text works with offsets into it, and those must exist in the view.
    finishLoading();
    if (textEdit_ != edits_) {
        text_ = editor->text();
        textEdit_ = edits_;
    }
    return text_;
}

bool EditorWindow::dirty() const {
    if (loading())
        return false;
    if (dirtyEdit_ != edits_) {
        dirty_ = !CanonicalText::equivalent(text(), savedText);
        dirtyEdit_ = edits_;
    }
    return dirty_;
}

bool EditorWindow::pristine() const { return !path_ && text().isEmpty() && !dirty(); }

QString EditorWindow::fileName() const { return path_ ? path_->section(QLatin1Char('/'), -1) : untitledName; }

bool EditorWindow::isFolded() const { return foldPanel && !foldPanel->isHidden(); }

const Language& EditorWindow::language() const { return language_; }

void EditorWindow::setLanguage(const Language& language) {
    unfold();
    language_ = language;
    editor->language = language;
    recolor();
    updateStatus();
}

void EditorWindow::recolor() {
    highlightWork_->stop();
    if (building_ || loading())
        return;
    const QString& current = text();
    SyntaxColoring::Palette palette;
    for (Token token : Tokens::all)
        palette[size_t(token)] = color(token);
    // Emits recolored() once the spans are in: at once when known, else from the worker.
    coloring_->recolor(current, language_, palette, current.size() <= colorLimit);
    highlightBraces();
}

bool EditorWindow::recolorPending() const { return highlightWork_->isActive() || coloring_->busy(); }

QColor EditorWindow::color(Token token) const { return EditorTheme::tokenColor(token).toQColor(); }

void EditorWindow::applyColorsEverywhere() { coloring_->applyAll(); }

void EditorWindow::updateStatus(const std::optional<QString>& message) {
    QString line;
    if (loading()) {
        line = QStringLiteral("Loading… %1 %").arg(loader_->percent());
    } else if (isFolded()) {
        line = StatusText::folded(foldedRegions.size(), language_.name);
    } else if (message) {
        line = *message;
    } else {
        const QTextCursor cursor = editor->textCursor();
        const qsizetype start = cursor.selectionStart();
        const qsizetype end = std::min<qsizetype>(cursor.selectionEnd(), text().size());
        const LineIndex& index = gutter->index();
        const qsizetype row = index.line(start);
        const qsizetype selected = end > start ? Graphemes::count(QStringView(text()).sliced(start, end - start)) : 0;
        line = StatusText::position(row, StatusText::column(start, index.starts.value(row)), selected,
                                    language_.name, file.newline);
    }
    status->setText(line);
    status->setToolTip(line);

    const QString title = fileName() + QStringLiteral("[*]");
    if (page_->windowTitle() != title)
        page_->setWindowTitle(title);
    page_->setWindowFilePath(path_.value_or(QString()));
    // The file followed for changes on disk is the represented file; a new one starts afresh.
    if (diskWatch_->path() != path_.value_or(QString())) {
        diskWatch_->follow(path_);
        reloadBar_->hide();
    }
    page_->setWindowModified(dirty());
}

void EditorWindow::highlightBraces() {
    if (loading())
        return;
    QList<QTextEdit::ExtraSelection> marks;
    const QTextCursor cursor = editor->textCursor();
    if (!cursor.hasSelection()) {
        if (const auto found = BracketMatch::at(text(), cursor.position())) {
            QTextDocument* document = editor->document();
            if (found->match) {
                marks << bracketMark(document, found->bracket, matchedBracketColor())
                      << bracketMark(document, *found->match, matchedBracketColor());
            } else {
                marks << bracketMark(document, found->bracket, unmatchedBracketColor());
            }
        }
    }
    if (!marks.isEmpty() || !editor->extraSelections().isEmpty())
        editor->setExtraSelections(marks);
}

void EditorWindow::textDidChange() {
    gutter->setIndex(LineIndex(text()));
    gutter->update();
    lastSearchRange.reset();
    updateStatus();
    highlightWork_->start();
}

void EditorWindow::textViewDidChangeSelection() {
    // Qt reports a caret move and a selection change separately; one refresh serves both.
    const QTextCursor cursor = editor->textCursor();
    const std::array<quint64, 3> seen{quint64(cursor.anchor()), quint64(cursor.position()), edits_};
    if (seen == selectionSeen_)
        return;
    selectionSeen_ = seen;
    updateStatus();
    highlightBraces();
    gutter->update();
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
