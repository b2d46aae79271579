// The whole program used at random through its own widgets (tests/gui/monkey): a few seeds of
// a thousand actions each, with every invariant checked after every action and at the end.
// A failure is cut down to a short list of actions, printed so that it can be pasted into a
// test of its own below and replayed with monkey::Replay.
//
// In the environment, RV38_MONKEY_ACTIONS sets the actions per seed, RV38_MONKEY_EVERY how
// often the document is saved and read back (1: after every action), RV38_MONKEY_SHRINK the
// seconds spent cutting a failure down.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui/monkey/actions.h"
#include "gui/monkey/monkey_driver.h"
#include "gui/monkey/shrinker.h"

namespace rv38 {
namespace {

using monkey::Act;

int fromEnvironment(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

monkey::Options testOptions() {
    monkey::Options options;
    options.stage = RV38_STAGE;
    options.simulator = RV38_SIM;
    options.roundTripEvery = fromEnvironment("RV38_MONKEY_EVERY", options.roundTripEvery);
    return options;
}

// Runs `count` actions drawn from `seed`; a failure is cut down and reported with the list
// to replay.
void runSeed(uint32_t seed, int count) {
    const monkey::Options options = testOptions();
    const monkey::Outcome outcome = monkey::Run(monkey::RandomActions(seed, count, count / 5), options);
    const auto performed = static_cast<double>(outcome.performed.size());
    std::printf("seed %u: %.0f actions in %.1f s (%.0f/s), %d changed the document; reads %d/%d, writes %d/%d; %s\n",
                seed, performed, outcome.seconds, performed / std::max(outcome.seconds, 0.001), outcome.changed,
                outcome.readsCompleted, outcome.readsCompleted + outcome.readsFailed, outcome.writesCompleted,
                outcome.writesCompleted + outcome.writesFailed, outcome.figures.c_str());
    if (!outcome.failure) return;
    const monkey::Failure& failure = *outcome.failure;
    const monkey::Shrunk shrunk =
        monkey::Shrink(outcome.performed, failure, options, fromEnvironment("RV38_MONKEY_SHRINK", 300));
    ADD_FAILURE() << "seed " << seed << ", " << failure.check << " after action " << failure.action << ": "
                  << failure.what << "\n"
                  << (shrunk.reproduced
                          ? "cut down to " + std::to_string(shrunk.actions.size()) + " actions" +
                                (shrunk.minimal ? "" : " (not to the fewest: the time ran out)") + " in " +
                                std::to_string(shrunk.tries) + " runs, failing with: " + shrunk.failure.what
                          : std::string("it did not fail again when replayed"))
                  << "\noptions.onlyCheck = \"" << failure.check << "\";\nmonkey::Replay({\n"
                  << monkey::ActionListing(shrunk.actions) << "}, options);";
}

class RandomActions : public ::testing::TestWithParam<uint32_t> {};

TEST_P(RandomActions, KeepTheDocumentTheEditorsAndTheHistoryInStep) {
    runSeed(GetParam(), fromEnvironment("RV38_MONKEY_ACTIONS", RV38_MONKEY_ACTIONS));
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomActions, ::testing::Values(1u, 2u, 3u));

// A seed of a long run (bench/monkey.sh) again, here in the sanitized build for one:
// RV38_MONKEY_SEED=S RV38_MONKEY_ACTIONS=N.
TEST(RandomActionsOfASeed, FromTheEnvironment) {
    if (!std::getenv("RV38_MONKEY_SEED")) GTEST_SKIP() << "RV38_MONKEY_SEED not set";
    runSeed(static_cast<uint32_t>(std::strtoul(std::getenv("RV38_MONKEY_SEED"), nullptr, 10)),
            fromEnvironment("RV38_MONKEY_ACTIONS", RV38_MONKEY_ACTIONS));
}

// ---- Faults the random actions found, each cut down to the actions that show it ---------------

// The weather window's current-channel list keeps showing no channel after the document's
// current weather channel (1, in the factory document) gets a frequency typed into its row.
TEST(RandomActionFaults, TheCurrentWeatherChannelShowsOnceItsRowHasAFrequency) {
    monkey::Options options = testOptions();
    options.onlyCheck = "weather window";
    const auto failure = monkey::Replay(
        {
            {Act::WeatherCell, {2091, 3021, 4294, 3667}, "2x8.5", 2469347320u, {}},
        },
        options);
    EXPECT_FALSE(failure) << failure->check << ": " << failure->what;
}

// A read from a radio whose memory holds per-group channel references beyond 99 keeps them:
// File > Open brings the same values into range, so saving and opening the read document
// gives another one.
TEST(RandomActionFaults, AReadBringsReferencesIntoRangeAsOpeningDoes) {
    monkey::Options options = testOptions();
    options.onlyCheck = "in range";
    const auto failure = monkey::Replay(
        {
            {Act::ReadRadio, {0, 1, 0, 0}, "", 1u, {"OK", "OK"}},
        },
        options);
    EXPECT_FALSE(failure) << failure->check << ": " << failure->what;
}

// Saving after the band changed (or after a read, or with a document from another program)
// writes the model record's band flag into the live document, and that is taken as a step
// of its own, "Undo Edit", which changes nothing the user sees and makes the document
// modified again.
TEST(RandomActionFaults, SavingMakesNoUndoStep) {
    monkey::Options options = testOptions();
    options.onlyCheck = "step name";
    const auto failure = monkey::Replay(
        {
            {Act::BandSwitch, {4706, 6415, 9387, 8198}, "1e3", 1764346231u, {}},
            {Act::FileSaveAs, {8131, 7218, 2512, 7484}, "0.0001", 354700321u, {"file:save2.dat"}},
        },
        options);
    EXPECT_FALSE(failure) << failure->check << ": " << failure->what;
}

// The Tx Offset box shows a value beyond 5 MHz as it is (read from a radio here); the focus
// passing through the box, nothing typed, stores it cut down to 5.0000.
TEST(RandomActionFaults, FocusPassingThroughTxOffsetStoresNothing) {
    monkey::Options options = testOptions();
    options.onlyCheck = "focus";
    const auto failure = monkey::Replay(
        {
            {Act::ReadRadio, {6428, 6424, 4526, 8389}, "28.0001", 2797009873u, {"OK", "OK"}},
            {Act::OptionText, {2079, 7958, 7196, 1210}, "0.6", 741469159u, {}},
            {Act::PasteClick, {297, 8308, 4224, 4174}, " ", 883868489u, {}},
        },
        options);
    EXPECT_FALSE(failure) << failure->check << ": " << failure->what;
}

// A frequency typed into the channel grid and left open is stored when another editor opens
// from the Edit menu, but as a value the opening settles: no undo takes it back.
TEST(RandomActionFaults, AnEditStoredByOpeningAnotherEditorCanBeUndone) {
    monkey::Options options = testOptions();
    options.onlyCheck = "undo all";
    const auto failure = monkey::Replay(
        {
            {Act::ChannelCell, {0, 0, 0, 5}, "28.5", 1u, {}},
            {Act::OpenEditor, {3, 0, 0, 0}, "", 2u, {}},
        },
        options);
    EXPECT_FALSE(failure) << failure->check << ": " << failure->what;
}

// An edit stored by a command chosen with its shortcut (Ctrl+O here, with a frequency still
// open in the grid) keeps its step's name: the shortcut reaches the program outside a key
// press, and the key's release used to drop the name, leaving "Undo Edit".
TEST(RandomActionFaults, AnEditStoredByAShortcutKeepsItsStepName) {
    monkey::Options options = testOptions();
    options.onlyCheck = "step name";
    const auto failure = monkey::Replay(
        {
            {Act::FileOpen, {8897, 1389, 8770, 717}, "28,5", 401178963u, {"file:doc1.dat"}},
            {Act::ChannelCell, {8466, 7546, 4434, 2675}, "31", 398457114u, {}},
            {Act::FileOpen, {7463, 8129, 9532, 3121}, "0.0001", 623018432u, {"OK", "Cancel"}},
        },
        options);
    EXPECT_FALSE(failure) << failure->check << ": " << failure->what;
}

// A printed list reads back as the actions it was printed from, odd texts and all: a fault
// found is replayed from what the report shows.
// The channel window kept the roger list of the document before an Open (and a New, an
// undo): the sequences that play in the opened document were not all offered, and a
// channel's roger showed as "Off".
TEST(RandomActionFaults, AnOpenedDocumentsRogerSequencesAreOffered) {
    monkey::Options options = testOptions();
    options.onlyCheck = "channel window";
    const auto failure = monkey::Replay(
        {
            {Act::FileOpen, {8150, 5711, 22, 1804}, "136", 2709949134u, {"file:doc3.dat"}},
        },
        options);
    EXPECT_FALSE(failure) << failure->check << ": " << failure->what;
}

TEST(RandomActionListing, ReadsBackWhatItPrinted) {
    std::vector<monkey::Action> actions = monkey::RandomActions(7, 40, 10);
    actions[3].text = "say \"28.5\" \\ \xC3\xA9\t";
    actions[5].replies = {"Yes", "file:save1.dat", "cancel"};
    const auto read = monkey::ParseListing(monkey::ActionListing(actions));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, actions);
    EXPECT_FALSE(monkey::ParseListing("{Act::NoSuchAction, {1, 2, 3, 4}, \"\", 1u, {}},\n").has_value());
}

}  // namespace
}  // namespace rv38
