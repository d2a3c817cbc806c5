// Kelpad's highlighting script run by V8 through Debian's libnode, embedded the way PrismEngine
// embeds JavaScriptCore: the start script up to the bundle's sections line, PrismSection as a
// native function, aeTokens called with the whole text and its Int32Array read back. It answers
// bench/sweep-node.js's protocol, so bench_prism_sweep --v8-side runs it beside Kelpad and stock
// Prism; --start prints what an engine and its first cpp request cost.
//   v8-sweep-side --bundle Prism.bundle.js [--flags "V8 flags"] [--start]
#include <libplatform/libplatform.h>
#include <v8.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace {
// These markers carry their line feeds, so they match only whole lines or line starts and not the
// same words inside a line.
constexpr std::string_view sectionsLine = "\n//# PrismSections\n";
constexpr std::string_view sectionLine = "\n//# section ";
constexpr std::string_view sectionsEnd = "\n*/}";

// Despite the name it reads whichever clock it is given; serve also passes the monotonic clock for
// wall time.
double cpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// An empty result means the file could not be opened, which differs from an empty file's empty
// string.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// A JSON request's string or number field; the sweep writes one flat object a line.
std::string field(const std::string& line, const std::string& name) {
    // For {"grammar":"c","cut":100} the field grammar gives c, cut gives 100 and an absent name
    // gives an empty string. The key must be followed directly by its colon and value.
    const std::string key = "\"" + name + "\":";
    size_t at = line.find(key);
    if (at == std::string::npos)
        return {};
    at += key.size();
    // A string is taken as it stands up to the next quote, with no unescaping, so its value may
    // not contain quotes or escapes. A number runs up to the comma or closing brace.
    if (line[at] == '"')
        return line.substr(at + 1, line.find('"', at + 1) - at - 1);
    return line.substr(at, line.find_first_of(",}", at) - at);
}

// Owns one isolate and one context for its whole life. The constructor runs the start script;
// tokens then calls into it, and the script may call back into section for a part of the bundle
// kept in sections_. V8 holds the object's address for that callback, so an Engine must stay where
// it was built.
class Engine {
public:
    explicit Engine(const std::string& bundle) {
        const size_t at = bundle.find(sectionsLine);
        const std::string start = bundle.substr(0, at == std::string::npos ? bundle.size() : at + 1);
        // Starts at the marker's closing line feed, not after it, because each section header is
        // searched for with a leading line feed and the first header would otherwise be missed.
        if (at != std::string::npos)
            sections_ = bundle.substr(at + sectionsLine.size() - 1);
        v8::Isolate::CreateParams params;
        // V8 uses this allocator for array buffers until the isolate is gone, so the engine keeps
        // it as a member instead of a local.
        allocator_.reset(v8::ArrayBuffer::Allocator::NewDefaultAllocator());
        params.array_buffer_allocator = allocator_.get();
        isolate_ = v8::Isolate::New(params);
        // V8 needs the isolate entered and a handle scope open before any Local can be made. Both
        // close when the constructor returns, and tokens opens its own.
        v8::Isolate::Scope isolateScope(isolate_);
        v8::HandleScope handles(isolate_);
        v8::Local<v8::ObjectTemplate> global = v8::ObjectTemplate::New(isolate_);
        // The function goes on the global template, before the context is made, so PrismSection
        // exists when the start script runs. The External carries this object to the static
        // callback.
        global->Set(isolate_, "PrismSection",
                    v8::FunctionTemplate::New(isolate_, &Engine::section, v8::External::New(isolate_, this)));
        v8::Local<v8::Context> context = v8::Context::New(isolate_, nullptr, global);
        // The Local dies with the handle scope; this persistent handle keeps the context alive
        // between calls.
        context_.Reset(isolate_, context);
        v8::Context::Scope contextScope(context);
        v8::TryCatch tryCatch(isolate_);
        v8::ScriptOrigin origin(isolate_, v8::String::NewFromUtf8Literal(isolate_, "Prism.bundle.js"));
        v8::Local<v8::String> source;
        v8::Local<v8::Script> script;
        // A compile or run error is printed and construction still finishes. If aeTokens was left
        // undefined, each later tokens call returns no value.
        if (!v8::String::NewFromUtf8(isolate_, start.data(), v8::NewStringType::kNormal, int(start.size())).ToLocal(&source) ||
            !v8::Script::Compile(context, source, &origin).ToLocal(&script) || script->Run(context).IsEmpty())
            report(tryCatch);
    }
    ~Engine() {
        // The persistent handle belongs to the isolate and must be let go before it is disposed.
        // The allocator member is destroyed after this body, so it outlives the isolate.
        context_.Reset();
        isolate_->Dispose();
    }
    // A copy would dispose the same isolate twice, and the script's callback would still point at
    // the first object.
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // aeTokens' triples; none when the script failed.
    std::optional<std::string> tokens(const std::string& grammar, const std::string& text) {
        v8::Isolate::Scope isolateScope(isolate_);
        v8::HandleScope handles(isolate_);
        v8::Local<v8::Context> context = context_.Get(isolate_);
        v8::Context::Scope contextScope(context);
        v8::TryCatch tryCatch(isolate_);
        v8::Local<v8::Value> function;
        if (!context->Global()->Get(context, v8::String::NewFromUtf8Literal(isolate_, "aeTokens")).ToLocal(&function) ||
            !function->IsFunction())
            return std::nullopt;
        v8::Local<v8::Value> arguments[] = {v8::String::Empty(isolate_), string(grammar), string(text)};
        v8::Local<v8::Value> result;
        if (!function.As<v8::Function>()->Call(context, context->Global(), 3, arguments).ToLocal(&result)) {
            report(tryCatch);
            return std::nullopt;
        }
        // Any other result type counts as failure, but without a message, since nothing was
        // thrown.
        if (!result->IsInt32Array())
            return std::nullopt;
        const v8::Local<v8::Int32Array> array = result.As<v8::Int32Array>();
        // The array's memory belongs to V8's heap, so its bytes are copied out before the handle
        // scope ends. They stay in the machine's byte order, three 32-bit integers a span.
        std::string bytes(array->ByteLength(), '\0');
        array->CopyContents(bytes.data(), bytes.size());
        return bytes;
    }

private:
    static void section(const v8::FunctionCallbackInfo<v8::Value>& info) {
        auto* self = static_cast<Engine*>(info.Data().As<v8::External>()->Value());
        // Returning without setting a value gives the script undefined; an unknown section name
        // ends the same way below.
        if (info.Length() < 1 || !info[0]->IsString())
            return;
        const v8::String::Utf8Value name(info.GetIsolate(), info[0]);
        // The closing line feed makes the match exact: the name c gives a header line that does
        // not match the one for cpp.
        const std::string line = std::string(sectionLine) + *name + "\n";
        // Searched from the back, so an equal sequence inside a section's text does not end the
        // sections early.
        const size_t end = self->sections_.rfind(sectionsEnd);
        const size_t at = self->sections_.find(line);
        if (at == std::string::npos || end == std::string::npos || at >= end)
            return;
        const size_t start = at + line.size();
        // A section runs to the next header or to the end marker. For the last section find
        // returns npos, the largest size_t, so min picks end.
        const size_t next = std::min(self->sections_.find(sectionLine, start), end);
        info.GetReturnValue().Set(self->string(std::string_view(self->sections_).substr(start, next - start)));
    }

    v8::Local<v8::String> string(std::string_view utf8) {
        // The length is passed, so zero bytes in the text are kept. ToLocalChecked ends the
        // process if V8 cannot make the string, for instance above its maximum string length.
        return v8::String::NewFromUtf8(isolate_, utf8.data(), v8::NewStringType::kNormal, int(utf8.size())).ToLocalChecked();
    }

    void report(const v8::TryCatch& tryCatch) {
        const v8::String::Utf8Value text(isolate_, tryCatch.Exception());
        // The pointer is null when the exception itself cannot be turned into a string.
        std::fprintf(stderr, "v8-sweep-side: %s\n", *text ? *text : "unknown JavaScript error");
    }

    std::unique_ptr<v8::ArrayBuffer::Allocator> allocator_;
    v8::Isolate* isolate_ = nullptr;
    v8::Global<v8::Context> context_;
    // Stays empty when the bundle has no sections line, and section then finds nothing.
    std::string sections_;
};

// Answers each input line with one output line, in order, until stdin closes. A file that cannot
// be read is treated as empty text.
int serve(Engine& engine) {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::string text = readFile(field(line, "file")).value_or(std::string());
        // Cuts at the last line feed at or before the byte offset: "ab\ncd\nef" with cut 4 finds
        // the one at 2 and keeps "ab\n". Ending on a line feed never splits a UTF-8 character.
        // With no line feed in reach, npos + 1 wraps to 0 and the text becomes empty.
        if (const std::string cut = field(line, "cut"); !cut.empty() && text.size() > std::stoul(cut))
            text.resize(text.rfind('\n', std::stoul(cut)) + 1);
        // The clocks enclose the tokens call alone, including the text's conversion to a V8 string
        // and the copy back, but not reading or cutting the file. Processor time covers V8's
        // helper threads as well.
        const double cpu = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        const double wall = cpuMs(CLOCK_MONOTONIC);
        const std::optional<std::string> triples = engine.tokens(field(line, "grammar"), text);
        const double wallMs = cpuMs(CLOCK_MONOTONIC) - wall;
        const double cpuUsed = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpu;
        // Written after the clocks are read, so disk time stays out of the figures, and only when
        // a path was asked for and the call succeeded.
        if (const std::string path = field(line, "tokens"); !path.empty() && triples)
            std::ofstream(path, std::ios::binary) << *triples;
        // A span takes 3 integers of 4 bytes, so 1,200 bytes count as 100. A failed call also
        // reports 0.
        std::printf("{\"cpu\":%.3f,\"wall\":%.3f,\"count\":%zu}\n", cpuUsed, wallMs, triples ? triples->size() / 12 : 0);
        // The other side waits on a pipe for this answer before it can go on, so it may not linger
        // in the buffer.
        std::fflush(stdout);
    }
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    std::string bundlePath, flags;
    bool start = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option that takes a value counts only if another argument follows; unknown arguments
        // are ignored.
        if (arg == "--bundle" && i + 1 < argc)
            bundlePath = argv[++i];
        else if (arg == "--flags" && i + 1 < argc)
            flags = argv[++i];
        else if (arg == "--start")
            start = true;
    }
    // Without --bundle the path is empty and cannot be opened, so that case also ends in the usage
    // message.
    const std::optional<std::string> bundle = readFile(bundlePath);
    if (!bundle) {
        std::fprintf(stderr, "usage: v8-sweep-side --bundle Prism.bundle.js [--flags \"V8 flags\"] [--start]\n");
        return 1;
    }
    const double before = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    // Flags have to be set before V8 initialises, as they shape how it starts. The time this takes
    // is part of platformMs.
    if (!flags.empty())
        v8::V8::SetFlagsFromString(flags.c_str());
    // Declared ahead of the engines, so it is destroyed after them; V8 runs its background tasks
    // on this platform while an isolate lives.
    const std::unique_ptr<v8::Platform> platform = v8::platform::NewDefaultPlatform();
    v8::V8::InitializePlatform(platform.get());
    v8::V8::Initialize();
    const double initialised = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    if (!start) {
        // One engine serves the whole session, so what the script keeps from one request is still
        // there for the next.
        Engine engine(*bundle);
        return serve(engine);
    }
    // Two engines: the first of a process and one after it, as the editor makes them.
    for (int round = 0; round < 2; ++round) {
        const double made = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        Engine engine(*bundle);
        const double ready = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        engine.tokens("cpp", "int main() { return 0; }\n");
        const double first = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        // The platform is set up once, so only round 0 reports its cost, and togetherMs leaves it
        // out: it is the engine's start plus its first request. Each engine is destroyed at the
        // end of its round, before the next is made.
        std::printf("{\"engine\":%d,\"platformMs\":%.1f,\"startMs\":%.1f,\"firstCppMs\":%.1f,\"togetherMs\":%.1f}\n", round,
                    round == 0 ? initialised - before : 0.0, ready - made, first - ready, first - made);
    }
    return 0;
}
