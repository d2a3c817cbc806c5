#pragma once

#include "syntax/Language.h"
#include "syntax/SyntaxSpan.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

struct OpaqueJSContext;
struct OpaqueJSValue;

// The highlighting script's JavaScript context: evaluates the script once and answers token
// queries for catalogue languages through its global aeTokens. Main thread only.
class PrismEngine {
public:
    // The process's engine, created on first use from the resource "Prism.bundle.js".
    static PrismEngine& shared();

    // Evaluates `script` (UTF-8); no script stands for one that could not be read, and gives
    // an engine that is never ready.
    explicit PrismEngine(const std::optional<QByteArray>& script);
    ~PrismEngine();
    PrismEngine(const PrismEngine&) = delete;
    PrismEngine& operator=(const PrismEngine&) = delete;

    // True when the evaluated script defined aeTokens; never changes afterwards.
    bool ready() const { return ready_; }

    // aeTokens' answer for the whole text, each element checked; no spans on any failure.
    QList<SyntaxSpan> spans(const Language& language, const QString& text);

private:
    void logException(const OpaqueJSValue* exception);

    OpaqueJSContext* context_ = nullptr;
    bool ready_ = false;
};
