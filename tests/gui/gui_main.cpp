// Runs GUI tests with real widgets on an off-screen display. Each test program gets a
// settings folder of its own, so tests running side by side never share stored settings
// and nothing lands in the user's own configuration.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ui/support/guarded_application.h"

int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    rv38::GuardedApplication application(argc, argv);
    // A fault caught at the event boundary is reported as a test failure unless a test
    // expects one and installs its own reporter.
    application.setReporter([](const std::string& what) { ADD_FAILURE() << "thrown in an event handler: " << what; });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
