/*
 * Hosts a single JavaScriptCore global context: main installs the native functions and the
 * argument array, then evaluates the files in command-line order, so a later script sees the
 * globals an earlier one left. Natives turn their arguments into UTF-8 with utf8, and those that
 * can fail report it by setting the exception slot, which the script sees as a throw. The first
 * unreadable file or uncaught exception stops the run. The exit status is 0 on success, 1 for such
 * a failure and 2 when no file was given.
 */
#include <JavaScriptCore/JavaScript.h>
#include <jsc/jsc.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

// Runs script files in one JavaScriptCore context, with the engine options PrismEngine sets, so
// that a script can time what JavaScriptCore does with Kelpad's patterns (bench/exec-replay.js).
//   jsc-run FILE... [-- ARGUMENT...]
// The scripts see the arguments as `scriptArgs` and get print(...), readFile(path),
// writeFile(path, text), cpuMs() (the calling thread's processor time) and processMs().
namespace {
std::string utf8(JSContextRef context, JSValueRef value) {
    // The conversion can run script and throw, as for a Symbol or an object whose toString throws.
    // It then returns null; the exception is dropped and the caller gets an empty string.
    JSStringRef string = JSValueToStringCopy(context, value, nullptr);
    if (!string)
        return {};
    // The buffer has the worst-case size, terminator included. The copy returns the bytes written
    // with that terminator, so "abc" returns 4 and the string is cut to 3.
    std::string out(JSStringGetMaximumUTF8CStringSize(string), '\0');
    out.resize(JSStringGetUTF8CString(string, out.data(), out.size()) - 1);
    JSStringRelease(string);
    return out;
}

// False means the file could not be opened; an empty file succeeds with an empty string.
bool readAll(const std::string& path, std::string& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::stringstream text;
    text << file.rdbuf();
    out = text.str();
    return true;
}

JSValueRef makeString(JSContextRef context, const std::string& text) {
    JSStringRef string = JSStringCreateWithUTF8CString(text.c_str());
    // The value keeps its own hold on the string, so the reference from the create call can be
    // released at once.
    JSValueRef value = JSValueMakeString(context, string);
    JSStringRelease(string);
    return value;
}

// Storing into the exception slot is what makes the call throw in the script; the returned
// undefined is then ignored. The thrown value is a plain string, not an Error object, so it
// carries no stack.
JSValueRef throwError(JSContextRef context, JSValueRef* exception, const std::string& message) {
    *exception = makeString(context, message);
    return JSValueMakeUndefined(context);
}

double clockMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

JSValueRef print(JSContextRef context, JSObjectRef, JSObjectRef, size_t count, const JSValueRef values[], JSValueRef*) {
    for (size_t i = 0; i < count; ++i)
        std::printf("%s%s", i ? " " : "", utf8(context, values[i]).c_str());
    std::printf("\n");
    // Flushed for each call, so that lines show up at once when stdout is a pipe and keep their
    // place relative to stderr.
    std::fflush(stdout);
    return JSValueMakeUndefined(context);
}

JSValueRef readFile(JSContextRef context, JSObjectRef, JSObjectRef, size_t count, const JSValueRef values[], JSValueRef* exception) {
    std::string text;
    // A call without arguments yields an empty path, which cannot be opened and so throws like a
    // missing file.
    const std::string path = count ? utf8(context, values[0]) : std::string();
    if (!readAll(path, text))
        return throwError(context, exception, "readFile: cannot read " + path);
    return makeString(context, text);
}

JSValueRef writeFile(JSContextRef context, JSObjectRef, JSObjectRef, size_t count, const JSValueRef values[], JSValueRef* exception) {
    const std::string path = count ? utf8(context, values[0]) : std::string();
    std::ofstream file(path, std::ios::binary);
    file << (count > 1 ? utf8(context, values[1]) : std::string());
    // A failed open leaves the stream in a failed state and turns the write into a no-op, so this
    // one check after the write catches it too. A missing second argument writes an empty file.
    if (!file)
        return throwError(context, exception, "writeFile: cannot write " + path);
    return JSValueMakeUndefined(context);
}

JSValueRef cpuMs(JSContextRef context, JSObjectRef, JSObjectRef, size_t, const JSValueRef[], JSValueRef*) {
    return JSValueMakeNumber(context, clockMs(CLOCK_THREAD_CPUTIME_ID));
}

// Counts all threads of the process, so its excess over cpuMs() for the same stretch is work done
// on other threads, such as JavaScriptCore's compiler or collector.
JSValueRef processMs(JSContextRef context, JSObjectRef, JSObjectRef, size_t, const JSValueRef[], JSValueRef*) {
    return JSValueMakeNumber(context, clockMs(CLOCK_PROCESS_CPUTIME_ID));
}

void define(JSGlobalContextRef context, const char* name, JSObjectCallAsFunctionCallback function) {
    JSStringRef string = JSStringCreateWithUTF8CString(name);
    // The same string serves as the property name and as the function's own name; it is released
    // only after both uses.
    JSObjectSetProperty(context, JSContextGetGlobalObject(context), string, JSObjectMakeFunctionWithCallback(context, string, function),
                        kJSPropertyAttributeNone, nullptr);
    JSStringRelease(string);
}
} // namespace

int main(int argc, char** argv) {
    // As PrismEngine: no top tier compiling the script again on helper threads.
    jsc_options_set_boolean("useFTLJIT", 0);
    // JavaScriptCore fixes its options when it first initialises, so the option above has to be
    // set before this call.
    JSGlobalContextRef context = JSGlobalContextCreate(nullptr);
    define(context, "print", print);
    define(context, "readFile", readFile);
    define(context, "writeFile", writeFile);
    define(context, "cpuMs", cpuMs);
    define(context, "processMs", processMs);

    // Finds the "--", or argc when there is none. For "jsc-run a.js b.js -- 5" split is 3: the
    // files are arguments 1 and 2, and argument 4 lands at index 4 - 3 - 1 = 0 of scriptArgs, as a
    // string.
    int split = 1;
    while (split < argc && std::strcmp(argv[split], "--") != 0)
        ++split;
    JSObjectRef arguments = JSObjectMakeArray(context, 0, nullptr, nullptr);
    for (int i = split + 1; i < argc; ++i)
        JSObjectSetPropertyAtIndex(context, arguments, unsigned(i - split - 1), makeString(context, argv[i]), nullptr);
    JSStringRef name = JSStringCreateWithUTF8CString("scriptArgs");
    JSObjectSetProperty(context, JSContextGetGlobalObject(context), name, arguments, kJSPropertyAttributeNone, nullptr);
    JSStringRelease(name);

    // With no file before "--" the status is already 2, which also keeps the loop below from
    // running while the context is still released.
    int status = split > 1 ? 0 : 2;
    if (status)
        std::fprintf(stderr, "usage: jsc-run FILE... [-- ARGUMENT...]\n");
    for (int i = 1; i < split && status == 0; ++i) {
        std::string source;
        if (!readAll(argv[i], source)) {
            std::fprintf(stderr, "jsc-run: cannot read %s\n", argv[i]);
            status = 1;
            break;
        }
        JSStringRef script = JSStringCreateWithUTF8CString(source.c_str());
        JSStringRef url = JSStringCreateWithUTF8CString(argv[i]);
        JSValueRef exception = nullptr;
        // The file name and first line number let errors and stacks name the right place. The
        // exception stays null unless the script throws, and the script's result value is ignored.
        JSEvaluateScript(context, script, nullptr, url, 1, &exception);
        JSStringRelease(script);
        JSStringRelease(url);
        if (exception) {
            std::fprintf(stderr, "%s: %s\n", argv[i], utf8(context, exception).c_str());
            status = 1;
        }
    }
    JSGlobalContextRelease(context);
    return status;
}
