#pragma once

// Shared set-up for the tests that drive the whole application: fresh test doubles installed
// as the shared preference store and dialogs, an application that stays up when its last window
// closes, and afterwards no application, window or double left for the next test.

#include "app/AppDelegate.h"
#include "platform/Preferences.h"
#include "platform/widgets/WindowFrame.h"
#include "tests/support/MemoryPreferences.h"
#include "tests/support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QEvent>
#include <memory>

namespace AppFixture {

// Returns the dialogs, for the test to script their answers.
inline ScriptedDialogs* installDoubles(std::unique_ptr<Preferences> preferences = std::make_unique<MemoryPreferences>()) {
    Preferences::setShared(std::move(preferences));
    auto scripted = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs* dialogs = scripted.get();
    Dialogs::setShared(std::move(scripted));
    return dialogs;
}

inline AppDelegate* startApp() {
    auto* app = new AppDelegate;
    app->setQuitsAfterLastWindowClosed(false);
    return app;
}

inline void tearDown(AppDelegate*& app) {
    delete app;
    app = nullptr;
    qDeleteAll(WindowFrame::all());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Dialogs::setShared(nullptr);
    Preferences::setShared(nullptr);
}

} // namespace AppFixture
