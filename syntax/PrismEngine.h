#pragma once

#include "syntax/Language.h"
#include "syntax/SyntaxSpan.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <atomic>
#include <chrono>
#include <optional>

struct OpaqueJSContext;
struct OpaqueJSContextGroup;
struct OpaqueJSValue;

// The highlighting script's JavaScript context: evaluates the script once and answers token
// queries for catalogue languages through its global aeTokens. An engine, with its own context
// group, belongs to the thread that created it: shared() to the main thread, others to a worker.
class PrismEngine {
public:
    // The process's engine, created on first use from the resource "Prism.bundle.js".
    static PrismEngine& shared();
    // The bytes of that resource; none when it cannot be read.
    static std::optional<QByteArray> bundledScript();

    // No single text may hold a caller longer than this much of its thread's processor time.
    static constexpr std::chrono::milliseconds defaultCallLimit{5000};

    // Evaluates `script` (UTF-8); no script stands for one that could not be read, and gives
    // an engine that is never ready. `callLimit` bounds every spans() call.
    explicit PrismEngine(const std::optional<QByteArray>& script,
                         std::chrono::milliseconds callLimit = defaultCallLimit);
    ~PrismEngine();
    PrismEngine(const PrismEngine&) = delete;
    PrismEngine& operator=(const PrismEngine&) = delete;

    // True when the evaluated script defined aeTokens; never changes afterwards.
    bool ready() const { return ready_; }

    // aeTokens' answer for the whole text, each element checked; no spans on any failure,
    // including a call that ran past the engine's call limit (logged once).
    QList<SyntaxSpan> spans(const Language& language, const QString& text);

    // The same query, ended from outside: no value when `stop` became true or the query used
    // more than `limit` of its thread's processor time (so a busy machine does not cut a fair
    // job short). Running out of time writes one log line. The script is polled at the engine's
    // execution time limit, between regular-expression runs, not inside one.
    std::optional<QList<SyntaxSpan>> spans(const Language& language, const QString& text,
                                           const std::atomic<bool>& stop, std::chrono::milliseconds limit);

private:
    void logException(const OpaqueJSValue* exception);
    QList<SyntaxSpan> query(const Language& language, const QString& text);
    // `text` as a string value of the script's own, for one call.
    const OpaqueJSValue* ownedText(const QString& text);
    static bool shouldTerminate(const OpaqueJSContext* context, void* engine);
    // The script's PrismSection(name): the text of a section of the bundle past its sections line.
    void installSectionFunction();
    std::optional<QByteArrayView> section(const QByteArray& name);

    std::chrono::milliseconds callLimit_;
    const OpaqueJSContextGroup* group_ = nullptr;
    OpaqueJSContext* context_ = nullptr;
    OpaqueJSValue* joinFunction_ = nullptr; // Array.prototype.join as the context began, kept from collection
    bool ready_ = false;
    QByteArray sections_;
    QHash<QByteArray, std::pair<qsizetype, qsizetype>> sectionIndex_; // name → offset, length in sections_

    // The watch over one ended-from-outside query; read by shouldTerminate on this thread.
    struct Watch {
        const std::atomic<bool>* stop = nullptr;
        std::chrono::nanoseconds deadline{0}; // on the thread's processor-time clock
        bool ended = false;
        bool timedOut = false;
    };
    Watch watch_;
};
