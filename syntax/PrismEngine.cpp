#include "syntax/PrismEngine.h"

#include "platform/Log.h"
#include "syntax/ScriptToken.h"

#include <JavaScriptCore/JavaScript.h>
#include <QFile>
#include <QStringDecoder>
#include <QHash>
#include <algorithm>
#include <ctime>
#include <mutex>

// Exported by JavaScriptCore without a public header; declared here for our own use.
extern "C" {
typedef bool (*JSShouldTerminateCallback)(JSContextRef ctx, void* context);
void JSContextGroupSetExecutionTimeLimit(JSContextGroupRef group, double limit, JSShouldTerminateCallback callback,
                                         void* context);
void JSContextGroupClearExecutionTimeLimit(JSContextGroupRef group);
// A string over the caller's characters, not copied (JavaScriptCore's JSStringRefPrivate.h).
JSStringRef JSStringCreateWithCharactersNoCopy(const JSChar* chars, size_t numChars);
// JavaScriptCore's option setter (jsc/JSCOptions.h), declared here to keep GLib's headers out.
int jsc_options_set_boolean(const char* option, int value);
}

namespace {
// How often a watched query asks whether to go on: short enough that a superseded job ends
// promptly, long enough that asking costs nothing measurable.
constexpr double pollSeconds = 0.05;

std::chrono::nanoseconds threadTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Owns a JSStringRef for one scope.
class JsString {
public:
    explicit JsString(JSStringRef string) : string_(string) {}
    explicit JsString(const QString& text)
        : string_(JSStringCreateWithCharacters(reinterpret_cast<const JSChar*>(text.utf16()), size_t(text.size()))) {}
    explicit JsString(const char* utf8) : string_(JSStringCreateWithUTF8CString(utf8)) {}
    ~JsString() {
        if (string_)
            JSStringRelease(string_);
    }
    JsString(const JsString&) = delete;
    JsString& operator=(const JsString&) = delete;

    JSStringRef get() const { return string_; }
    QString text() const {
        if (!string_)
            return {};
        return QString(reinterpret_cast<const QChar*>(JSStringGetCharactersPtr(string_)), qsizetype(JSStringGetLength(string_)));
    }

private:
    JSStringRef string_;
};

// What follows this line in a bundle is not evaluated: it holds sections the script asks for by
// name through PrismSection (tools/build-prism-bundle.js writes them).
constexpr char sectionsLine[] = "\n//# PrismSections\n";
constexpr char sectionLine[] = "\n//# section ";
constexpr char sectionsEnd[] = "\n*/}";

std::optional<QByteArray> readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

ScriptToken::Value decodeValue(JSContextRef context, JSValueRef value) {
    if (JSValueIsNumber(context, value))
        return JSValueToNumber(context, value, nullptr);
    if (JSValueIsString(context, value))
        return JsString(JSValueToStringCopy(context, value, nullptr)).text();
    return std::monostate{};
}

qsizetype arrayLength(JSContextRef context, JSObjectRef array) {
    JsString name("length");
    const double length = JSValueToNumber(context, JSObjectGetProperty(context, array, name.get(), nullptr), nullptr);
    return length > 0 && length < 1e12 ? qsizetype(length) : 0;
}

// The generic form: an array of [start, length, "kind"] arrays.
QList<SyntaxSpan> decodeArray(JSContextRef context, JSObjectRef array, qsizetype textLength) {
    QList<SyntaxSpan> spans;
    const qsizetype count = arrayLength(context, array);
    for (qsizetype i = 0; i < count; ++i) {
        const JSValueRef item = JSObjectGetPropertyAtIndex(context, array, unsigned(i), nullptr);
        if (!item || !JSValueIsArray(context, item))
            continue;
        const JSObjectRef itemObject = JSValueToObject(context, item, nullptr);
        // Past three elements only the count matters to the rules.
        ScriptToken element;
        element.values.resize(std::min<qsizetype>(arrayLength(context, itemObject), 4));
        for (qsizetype k = 0; k < element.values.size() && k < 3; ++k)
            element.values[k] = decodeValue(context, JSObjectGetPropertyAtIndex(context, itemObject, unsigned(k), nullptr));
        if (const std::optional<SyntaxSpan> span = ScriptToken::span(element, textLength))
            spans.append(*span);
    }
    return spans;
}

// The wrapper's fast form: one Int32Array of (start, length, kind index) triples.
QList<SyntaxSpan> decodeTriples(JSContextRef context, JSObjectRef array, qsizetype textLength) {
    const size_t count = JSObjectGetTypedArrayLength(context, array, nullptr);
    // The pointer is the buffer's start, not the view's.
    const auto* bytes = static_cast<const char*>(JSObjectGetTypedArrayBytesPtr(context, array, nullptr));
    QList<SyntaxSpan> spans;
    if (!bytes)
        return spans;
    const auto* values = reinterpret_cast<const qint32*>(bytes + JSObjectGetTypedArrayByteOffset(context, array, nullptr));
    spans.reserve(qsizetype(count / 3));
    for (size_t i = 0; i + 2 < count; i += 3)
        if (const std::optional<SyntaxSpan> span = ScriptToken::span(values[i], values[i + 1], values[i + 2], textLength))
            spans.append(*span);
    return spans;
}
} // namespace

PrismEngine& PrismEngine::shared() {
    static PrismEngine engine(bundledScript());
    return engine;
}

std::optional<QByteArray> PrismEngine::bundledScript() {
    return readFile(Language::resource(QStringLiteral("Prism.bundle"), QStringLiteral("js")));
}

PrismEngine::PrismEngine(const std::optional<QByteArray>& script, std::chrono::milliseconds callLimit)
    : callLimit_(callLimit) {
    // JavaScriptCore's top tier (FTL) compiles the tokenizer again on helper threads while a
    // text is coloured, and a colouring call ends before that pays off: on 100 KB texts it cost
    // a third of the call's processor time, on 2 MB 15-30 %, with the calling thread's own time
    // unchanged.
    // The call limit's watchdog interrupts a call every poll. By default JavaScriptCore interrupts
    // optimized code by throwing that code away (it then runs unoptimized until compiled again,
    // 20-40 ms on a helper thread), so every call longer than a poll lost the tokenizer's
    // optimized code, and the loader's during a grammar's first request. Polling traps check for
    // the interrupt at loop heads instead and keep the code.
    // Options are read once, before the first virtual machine, so set them first.
    static std::once_flag options;
    std::call_once(options, [] {
        jsc_options_set_boolean("useFTLJIT", 0);
        jsc_options_set_boolean("usePollingTraps", 1);
    });
    group_ = JSContextGroupCreate();
    if (group_)
        context_ = JSGlobalContextCreateInGroup(group_, nullptr);
    if (!context_ || !script)
        return;
    QByteArrayView evaluated(*script);
    if (const qsizetype at = script->indexOf(sectionsLine); at >= 0) {
        evaluated = evaluated.first(at + 1);
        sections_ = script->mid(at + qsizetype(sizeof sectionsLine) - 1);
        installSectionFunction();
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString source = decoder(evaluated);
    if (decoder.hasError())
        return;

    const JSGlobalContextRef context = context_;
    // Taken before the script runs, so that no script can change how texts are handed over.
    JsString join("Array.prototype.join");
    const JSValueRef joinValue = JSEvaluateScript(context, join.get(), nullptr, nullptr, 1, nullptr);
    if (joinValue && JSValueIsObject(context, joinValue) && JSObjectIsFunction(context, JSValueToObject(context, joinValue, nullptr))) {
        joinFunction_ = JSValueToObject(context, joinValue, nullptr);
        JSValueProtect(context, joinFunction_);
    }
    JsString sourceText(source);
    JsString sourceName("Prism.bundle.js");
    JSValueRef exception = nullptr;
    JSEvaluateScript(context, sourceText.get(), nullptr, sourceName.get(), 1, &exception);
    if (exception)
        logException(exception);

    JsString entry("aeTokens");
    const JSValueRef function = JSObjectGetProperty(context, JSContextGetGlobalObject(context), entry.get(), nullptr);
    ready_ = function && !JSValueIsUndefined(context, function);
}

void PrismEngine::installSectionFunction() {
    JSClassDefinition definition = kJSClassDefinitionEmpty;
    definition.className = "PrismSection";
    definition.callAsFunction = [](JSContextRef context, JSObjectRef function, JSObjectRef, size_t count,
                                   const JSValueRef arguments[], JSValueRef*) -> JSValueRef {
        auto* self = static_cast<PrismEngine*>(JSObjectGetPrivate(function));
        if (!self || count < 1 || !JSValueIsString(context, arguments[0]))
            return JSValueMakeUndefined(context);
        const QString name = JsString(JSValueToStringCopy(context, arguments[0], nullptr)).text();
        const std::optional<QByteArrayView> text = self->section(name.toUtf8());
        if (!text)
            return JSValueMakeUndefined(context);
        JsString string(QByteArray(text->data(), text->size()).constData());
        return JSValueMakeString(context, string.get());
    };
    const JSClassRef sectionClass = JSClassCreate(&definition);
    const JSObjectRef function = JSObjectMake(context_, sectionClass, this);
    JSClassRelease(sectionClass);
    JsString name("PrismSection");
    JSObjectSetProperty(context_, JSContextGetGlobalObject(context_), name.get(), function,
                        kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontEnum, nullptr);
}

std::optional<QByteArrayView> PrismEngine::section(const QByteArray& name) {
    if (sectionIndex_.isEmpty()) {
        // Indexed on first use: "\n//# section NAME\n" then the text, up to the next section line
        // or the comment's end.
        const QByteArrayView all(sections_);
        const qsizetype end = all.lastIndexOf(QByteArrayView(sectionsEnd));
        const QByteArrayView line(sectionLine);
        for (qsizetype at = all.indexOf(line); at >= 0 && at < end;) {
            const qsizetype nameStart = at + line.size();
            const qsizetype nameEnd = all.indexOf('\n', nameStart);
            if (nameEnd < 0 || nameEnd > end)
                break;
            qsizetype next = all.indexOf(line, nameEnd);
            if (next < 0 || next > end)
                next = end;
            sectionIndex_.insert(all.sliced(nameStart, nameEnd - nameStart).toByteArray(), {nameEnd + 1, next - nameEnd - 1});
            at = next < end ? next : -1;
        }
    }
    const auto found = sectionIndex_.constFind(name);
    if (found == sectionIndex_.constEnd())
        return std::nullopt;
    return QByteArrayView(sections_).sliced(found->first, found->second);
}

PrismEngine::~PrismEngine() {
    if (context_ && joinFunction_)
        JSValueUnprotect(context_, joinFunction_);
    if (context_)
        JSGlobalContextRelease(context_);
    if (group_)
        JSContextGroupRelease(group_);
}

void PrismEngine::logException(JSValueRef exception) {
    const JSGlobalContextRef context = context_;
    QString description;
    if (exception) {
        JSValueRef conversionError = nullptr;
        JsString text(JSValueToStringCopy(context, exception, &conversionError));
        if (!conversionError && text.get())
            description = text.text();
    }
    if (description.isNull())
        description = QStringLiteral("unknown JavaScript error");
    Log::write(QStringLiteral("Kelpad syntax engine: %1").arg(description));
}

QList<SyntaxSpan> PrismEngine::spans(const Language& language, const QString& text) {
    const std::atomic<bool> never{false};
    return spans(language, text, never, callLimit_).value_or(QList<SyntaxSpan>());
}

std::optional<QList<SyntaxSpan>> PrismEngine::spans(const Language& language, const QString& text,
                                                    const std::atomic<bool>& stop, std::chrono::milliseconds limit) {
    if (stop.load())
        return std::nullopt;
    watch_ = Watch{&stop, threadTime() + limit, false, false};
    JSContextGroupSetExecutionTimeLimit(group_, pollSeconds, &PrismEngine::shouldTerminate, this);
    QList<SyntaxSpan> result = query(language, text);
    JSContextGroupClearExecutionTimeLimit(group_);
    const Watch ended = watch_;
    watch_ = Watch{};
    if (ended.timedOut)
        Log::write(QStringLiteral("Kelpad syntax engine: colouring stopped after %1 s")
                       .arg(std::chrono::duration<double>(limit).count()));
    if (ended.ended)
        return std::nullopt;
    return result;
}

bool PrismEngine::shouldTerminate(JSContextRef, void* engine) {
    auto* self = static_cast<PrismEngine*>(engine);
    Watch& watch = self->watch_;
    if (watch.stop && watch.stop->load()) {
        watch.ended = true;
        return true;
    }
    if (threadTime() >= watch.deadline) {
        watch.ended = watch.timedOut = true;
        return true;
    }
    // Asked once per limit unless armed again.
    JSContextGroupSetExecutionTimeLimit(self->group_, pollSeconds, &PrismEngine::shouldTerminate, engine);
    return false;
}

JSValueRef PrismEngine::ownedText(const QString& text) {
    // A string made from characters is a copy that becomes a value as a second copy, both in
    // memory the heap often touches for the first time (after a pause its freed pages have gone
    // back to the system): for 100 KB of text 99 page faults and 1.4 ms on a virtual machine.
    // Instead the script's own Array.prototype.join copies the caller's characters once into a
    // string of the script's heap (57 faults, 1.05 ms), and the borrowed string, which nothing
    // else sees, is not read after this call (tst_PrismEngine checks that the script's string is
    // its own).
    // Texts of 256 K characters and more keep the two copies: at 512 KB and 2 MB, calls one
    // after another made more page faults this way, not fewer (YAML 512 KB: 1,150-1,300 a call
    // against 740-930; 2 MB of C: about 8,350 against 6,300 in most runs), for reasons in the
    // heap's collections not worked out.
    constexpr qsizetype borrowedBelow = 256 * 1024;
    const JSGlobalContextRef context = context_;
    if (joinFunction_ && text.size() < borrowedBelow) {
        JsString borrowed(JSStringCreateWithCharactersNoCopy(reinterpret_cast<const JSChar*>(text.constData()), size_t(text.size())));
        JsString nothing("");
        const JSValueRef empty = JSValueMakeString(context, nothing.get());
        const JSValueRef parts[] = {JSValueMakeString(context, borrowed.get()), empty};
        JSValueRef exception = nullptr;
        const JSObjectRef array = JSObjectMakeArray(context, 2, parts, &exception);
        const JSValueRef joined = array && !exception ? JSObjectCallAsFunction(context, joinFunction_, array, 1, &empty, &exception) : nullptr;
        if (joined && !exception && JSValueIsString(context, joined))
            return joined;
    }
    JsString copied(text);
    return JSValueMakeString(context, copied.get());
}

QList<SyntaxSpan> PrismEngine::query(const Language& language, const QString& text) {
    if (!ready_)
        return {};
    const JSGlobalContextRef context = context_;
    JsString entry("aeTokens");
    const JSValueRef function = JSObjectGetProperty(context, JSContextGetGlobalObject(context), entry.get(), nullptr);
    if (!function || !JSValueIsObject(context, function))
        return {};
    const JSObjectRef callable = JSValueToObject(context, function, nullptr);
    if (!JSObjectIsFunction(context, callable))
        return {};

    JsString id(language.id);
    JsString grammar(language.grammar);
    const JSValueRef arguments[] = {JSValueMakeString(context, id.get()), JSValueMakeString(context, grammar.get()),
                                    ownedText(text)};
    JSValueRef exception = nullptr;
    const JSValueRef result = JSObjectCallAsFunction(context, callable, nullptr, 3, arguments, &exception);
    if (watch_.ended)
        return {}; // ended from outside: the exception is the engine's, not the script's
    if (exception) {
        logException(exception);
        return {};
    }
    if (!result || !JSValueIsObject(context, result))
        return {};
    const JSObjectRef array = JSValueToObject(context, result, nullptr);
    if (JSValueGetTypedArrayType(context, result, nullptr) == kJSTypedArrayTypeInt32Array)
        return decodeTriples(context, array, text.size());
    if (JSValueIsArray(context, result))
        return decodeArray(context, array, text.size());
    return {};
}
