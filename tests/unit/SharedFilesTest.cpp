// Files that every instance of one user shares (favourites, the factory preset
// list), and where they live when the environment is odd. Instances are played by
// objects of their own, each with its own open files and locks, on threads of
// their own where they race.
#include "TestSupport.h"
#include "Base/FolderLock.h"
#include "Library/FactoryPresets.h"
#include "Browser/PresetListBox.h"
#include "Library/PresetFiles.h"
#include "Library/PresetFavorites.h"
#include "Base/StateDocument.h"

#include <pwd.h>
#include <sys/stat.h>
#include <map>
#include <thread>
#include <unistd.h>

using namespace testsupport;

namespace
{
// Sets environment variables for one scope (nullptr unsets) and restores them.
class ScopedEnvironment
{
public:
    // Records each variable's current value as a string before changing it. A null value removes
    // the variable rather than setting it empty.
    ScopedEnvironment (std::initializer_list<std::pair<const char*, const char*>> values)
    {
        for (auto [name, value] : values)
        {
            const char* old = std::getenv (name);
            saved.push_back ({ name, old != nullptr ? std::optional<std::string> (old) : std::nullopt });
            if (value != nullptr)
                setenv (name, value, 1);
            else
                unsetenv (name);
        }
    }
    // Puts every variable back in the order it was recorded, removing those that did not exist
    // before.
    ~ScopedEnvironment()
    {
        for (auto& [name, old] : saved)
            if (old)
                setenv (name.c_str(), old->c_str(), 1);
            else
                unsetenv (name.c_str());
    }

private:
    // Values are copied into std::string because the pointer getenv returns can go stale after a
    // later setenv.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// No folder redirected in code or by the environment: the platform's own places.
struct PlatformLocations
{
    // The member initialisers capture the folders currently in effect before the body clears both
    // overrides. The destructor puts them back.
    PlatformLocations() : docs (PlatformPaths::commonDocumentsFolder()), settings (PlatformPaths::userSettingsFolder())
    {
        PlatformPaths::setCommonDocumentsOverride ({});
        PlatformPaths::setUserSettingsOverride ({});
    }
    ~PlatformLocations()
    {
        PlatformPaths::setCommonDocumentsOverride (docs);
        PlatformPaths::setUserSettingsOverride (settings);
    }
    juce::File docs, settings;
    // Declared after docs and settings, so the variables are removed only after those folders were
    // read. They are restored after the destructor body has reset the overrides.
    ScopedEnvironment unredirected { { "FB12_COMMON_DOCUMENTS", nullptr }, { "FB12_USER_SETTINGS", nullptr } };
};

// The installed list is the library's .factory-presets file, one key per line, with blank lines
// dropped.
juce::StringArray installedList (const juce::File& library)
{
    auto list = juce::StringArray::fromLines (library.getChildFile (".factory-presets").loadFileAsString());
    list.removeEmptyStrings();
    return list;
}
} // namespace

TEST (SharedFiles, InstancesStarPresetsWithoutDroppingEachOthersStars)
{
    TempFolder dir;
    const auto file = dir.file.getChildFile ("Vantorra/FB12 Tesselon_Presets.settings");
    const auto kick = touch (dir.file.getChildFile ("Drums/Kick.FB12preset"));
    const auto snare = touch (dir.file.getChildFile ("Drums/Snare.FB12preset"));

    // Two instances, each with its own store on the same file and its own list
    // read at start.
    FavoriteStars starsA (file), starsB (file);
    const PresetFavorites::Store storeA (file), storeB (file);
    PresetListModel a, b;
    a.stars = &starsA;
    b.stars = &starsB;
    // Both lists are read before either instance stars anything. The file must still end with both
    // stars, so each change has to merge with what is on disk rather than write out the instance's
    // own stale list.
    a.reloadFavorites();
    b.reloadFavorites();
    a.setFavorite (kick);
    b.setFavorite (snare);
    EXPECT_EQ (storeA.read().joinIntoString ("|"), kick.getFullPathName() + "|" + snare.getFullPathName());
    // Clearing kick in A must remove only kick; the snare that B starred survives.
    a.clearFavorite (kick);
    EXPECT_EQ (storeB.read(), juce::StringArray (snare.getFullPathName()));
    b.reloadFavorites();
    EXPECT_FALSE (b.isFavorite (kick));

    // Many instances starring at the same moment: every star is kept.
    constexpr int instances = 6, starsEach = 8;
    // Six threads each add eight distinct paths through update. With the surviving snare, 1 + 6 ×
    // 8 = 49 entries must remain, so no concurrent update may lose another's.
    std::vector<std::thread> threads;
    for (int t = 0; t < instances; ++t)
        threads.emplace_back ([&file, &dir, t] {
            PresetFavorites::Store store (file);
            for (int i = 0; i < starsEach; ++i)
                store.update ([&] (juce::StringArray& list) {
                    PresetFavorites::add (list, dir.file.getChildFile ("P" + juce::String (t) + "-" + juce::String (i) + ".FB12preset"));
                });
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ (storeA.read().size(), 1 + instances * starsEach);
}

TEST (SharedFiles, InstancesStartingAtOnceOfferEveryFactoryPresetExactlyOnce)
{
    const auto expected = (int) FactoryPresets::all().size();
    // The states are made here on the message thread (a processor is built there);
    // the instances only write them.
    std::map<juce::String, juce::MemoryBlock> states;
    // Built before any thread starts; the threads only read the map. at() throws for a key that
    // was never made.
    auto make = PluginProcessor::factoryPresetStates();
    for (const auto& p : FactoryPresets::all())
        states[p.key()] = make (p);
    const FactoryPresets::StateMaker stateOf = [&states] (const FactoryPresets::Preset& p) { return states.at (p.key()); };
    // Eight rounds of three simultaneous installs into a fresh library. Across each round the
    // total written must equal the preset count, so no preset is written twice.
    for (int round = 0; round < 8; ++round)
    {
        TempFolder dir;
        const auto library = dir.file.getChildFile ("Presets");
        // Atomic because all three threads add to it.
        std::atomic<int> written { 0 };
        std::vector<std::thread> instances;
        for (int i = 0; i < 3; ++i)
            instances.emplace_back ([&] {
                const auto result = FactoryPresets::installInto (library, stateOf);
                EXPECT_EQ (result.error, juce::String());
                written += result.written;
            });
        for (auto& t : instances)
            t.join();
        EXPECT_EQ (written.load(), expected) << "round " << round;
        const auto list = installedList (library);
        EXPECT_EQ (list.size(), expected) << "round " << round;
        for (const auto& p : FactoryPresets::all())
            EXPECT_TRUE (list.contains (p.key())) << p.key() << ", round " << round;
    }
}

TEST (SharedFiles, AnUnreadableFactoryListInstallsNothingAndSaysWhy)
{
    struct Case
    {
        const char* label;
        std::function<void (const juce::File& list)> make;
        const char* mentions;
    };
    const Case cases[] = {
        { "a FIFO", [] (const juce::File& list) { ASSERT_EQ (::mkfifo (list.getFullPathName().toRawUTF8(), 0600), 0); }, "not a regular file" },
        { "a folder", [] (const juce::File& list) { list.createDirectory(); }, "folder" },
        { "100 MB", [] (const juce::File& list) {
             list.create();
             // 100 << 20 is 104857600 bytes, created by truncate without writing any data.
             ASSERT_EQ (::truncate (list.getFullPathName().toRawUTF8(), 100 << 20), 0);
         },
          "larger than" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        TempFolder dir;
        const auto list = dir.file.getChildFile (".factory-presets");
        c.make (list);
        const auto result = FactoryPresets::installInto (dir.file, PluginProcessor::factoryPresetStates());
        // In every case nothing is written and no preset file appears anywhere below the folder.
        EXPECT_EQ (result.written, 0);
        EXPECT_TRUE (result.error.contains (c.mentions)) << result.error;
        EXPECT_TRUE (dir.file.findChildFiles (juce::File::findFiles, true, "*.FB12preset").isEmpty());
    }

    // An empty list is no error: everything is offered.
    TempFolder dir;
    // A zero-byte list means nothing is installed yet, so every factory preset is written.
    dir.file.getChildFile (".factory-presets").create();
    EXPECT_EQ (FactoryPresets::installInto (dir.file, PluginProcessor::factoryPresetStates()).written, (int) FactoryPresets::all().size());
}

TEST (SharedFiles, AFolderLockWaitsForItsHolderAndLeavesNoFileBehind)
{
    TempFolder dir;
    // A lock taken on a plain file rather than a folder is not held.
    const FolderLock notAFolder (touch (dir.file.getChildFile ("file")), 10);
    EXPECT_FALSE (notAFolder.isHeld());

    // A held lock keeps a second holder waiting until its timeout.
    const auto folder = dir.file.getChildFile ("library");
    folder.createDirectory();
    {
        const FolderLock first (folder);
        ASSERT_TRUE (first.isHeld());
        // Held by first, so second gives up once its timeout of 20 passes.
        const FolderLock second (folder, 20);
        EXPECT_FALSE (second.isHeld());
    }
    // first's scope has ended, so third acquires the lock. The folder is then empty, meaning
    // neither lock left a file inside it.
    const FolderLock third (folder, 20);
    EXPECT_TRUE (third.isHeld());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST (SharedFiles, UserFoldersFollowTheXdgRulesAndNeverTheFileSystemRoot)
{
    TempFolder dir;
    const PlatformLocations platform;
    // The account's home from the password database is what an empty or relative HOME must fall
    // back to.
    const auto* account = ::getpwuid (::getuid());
    ASSERT_NE (account, nullptr);
    const juce::File accountHome (account->pw_dir);
    const auto home = dir.file.getChildFile ("home").getFullPathName().toStdString();
    const auto data = dir.file.getChildFile ("data").getFullPathName().toStdString();

    struct Case
    {
        const char* label;
        const char *homeValue, *dataValue, *configValue;
        juce::File dataFolder, configFolder;
    };
    const juce::File h (home);
    // Absolute XDG values are used as they are. Relative or empty XDG values fall back to the
    // defaults under HOME. An empty or relative HOME falls back to the account's home.
    const Case cases[] = {
        { "plain home", home.c_str(), nullptr, nullptr, h.getChildFile (".local/share"), h.getChildFile (".config") },
        { "absolute XDG folders", home.c_str(), data.c_str(), data.c_str(), juce::File (data), juce::File (data) },
        { "relative XDG folders", home.c_str(), "rel/data", "rel/config", h.getChildFile (".local/share"), h.getChildFile (".config") },
        { "empty XDG folders", home.c_str(), "", "", h.getChildFile (".local/share"), h.getChildFile (".config") },
        { "empty HOME", "", nullptr, nullptr, accountHome.getChildFile (".local/share"), accountHome.getChildFile (".config") },
        { "relative HOME", "somewhere", nullptr, nullptr, accountHome.getChildFile (".local/share"), accountHome.getChildFile (".config") },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const ScopedEnvironment env { { "HOME", c.homeValue }, { "XDG_DATA_HOME", c.dataValue }, { "XDG_CONFIG_HOME", c.configValue } };
        EXPECT_EQ (PlatformPaths::userDataFolder(), c.dataFolder);
        EXPECT_EQ (PlatformPaths::userConfigFolder(), c.configFolder);
        EXPECT_EQ (PresetFavorites::settingsFile(), c.configFolder.getChildFile ("Vantorra/FB12 Tesselon_Presets.settings"));
        // The expected preset root assumes the system-wide folder is absent, so the check is
        // skipped where it exists.
        if (! juce::File ("/opt/Vantorra/FB12 Tesselon/Presets").isDirectory())
        {
            EXPECT_EQ (PlatformPaths::presetRootFolder(), c.dataFolder.getChildFile ("Vantorra/FB12 Tesselon/Presets"));
        }
    }
}

TEST (SharedFiles, FavouritesFromTheHomesRootMoveToTheSettingsFolderOnce)
{
    TempFolder dir;
    const PlatformLocations platform;
    const auto home = dir.file.getChildFile ("home");
    const auto config = dir.file.getChildFile ("config");
    // HOME and XDG_CONFIG_HOME both point inside the temporary folder, so the move touches nothing
    // of the real user's.
    const ScopedEnvironment env { { "HOME", home.getFullPathName().toRawUTF8() }, { "XDG_CONFIG_HOME", config.getFullPathName().toRawUTF8() } };
    const auto earlier = home.getChildFile ("Vantorra/FB12 Tesselon_Presets.settings");
    const auto current = config.getChildFile ("Vantorra/FB12 Tesselon_Presets.settings");
    const auto kick = dir.file.getChildFile ("Kick.FB12preset");
    // As earlier versions wrote it: the framework's properties file, no lock beside it.
    const auto writeEarlier = [&earlier] (const juce::String& list) {
        juce::PropertiesFile settings (earlier, PresetFavorites::settingsOptions());
        settings.setValue (PresetFavorites::settingsKey, list);
        ASSERT_TRUE (settings.save());
    };
    writeEarlier (kick.getFullPathName());

    // Asking for the settings file performs the move: the old file and its folder are gone, and
    // the current file holds the kick star.
    EXPECT_EQ (PresetFavorites::settingsFile(), current);
    EXPECT_FALSE (earlier.exists());
    EXPECT_FALSE (earlier.getParentDirectory().exists()) << "the emptied folder in the home's root stays";
    EXPECT_EQ (PresetFavorites::Store (current).read(), juce::StringArray (kick.getFullPathName()));

    // Once only: a file left in the old place later (an older version still in use)
    // does not replace the current one, and stays where it is.
    writeEarlier ("older");
    // The move has happened once, so a new old-place file is left in place and the current list
    // still holds only kick.
    EXPECT_EQ (PresetFavorites::settingsFile(), current);
    EXPECT_TRUE (earlier.existsAsFile());
    EXPECT_EQ (PresetFavorites::Store (current).read(), juce::StringArray (kick.getFullPathName()));
}

TEST (SharedFiles, SetDefaultSizeKeepsASaveAnotherInstanceMakesMeanwhile)
{
    TempFolder library;
    const auto defaultPreset = library.file.getChildFile ("Default.FB12preset");
    // Each state carries a Focus value and the same 1167 × 332 window size, so only Focus tells
    // the two saves apart.
    const auto stateWithTilt = [] (float tilt) {
        PluginProcessor p (PluginProcessor::DefaultPreset::skip);
        setParameter (p, ParamIndex::Focus, tilt);
        p.extraValues().setWindowSize (1167, 332);
        juce::MemoryBlock m;
        p.getStateInformation (m);
        return m;
    };
    ASSERT_TRUE (PresetFiles::writePresetFile (defaultPreset, stateWithTilt (0.0f)));

    // Another instance is saving over the Default preset while this one stores its
    // window size: the size is written into what that instance saved.
    std::thread sizeWriter;
    {
        // While this lock is held, the thread storing the window size has to wait. The 50 ms sleep
        // lets it start waiting before the preset is saved over with Focus 42. Releasing the lock
        // at the closing brace lets the writer proceed against that newer file.
        const FolderLock otherInstance (library.file);
        ASSERT_TRUE (otherInstance.isHeld());
        sizeWriter = std::thread ([&] { PresetFiles::storeWindowSizeInDefaults (library.file, 1400, 399, 1167.0f, 332.5f); });
        juce::Thread::sleep (50);
        ASSERT_TRUE (PresetFiles::writePresetFile (defaultPreset, stateWithTilt (42.0f)));
    }
    sizeWriter.join();

    juce::MemoryBlock bytes;
    ASSERT_EQ (StateDocument::readFile (defaultPreset, bytes), juce::String());
    PluginProcessor p (PluginProcessor::DefaultPreset::skip);
    p.setStateInformation (bytes.getData(), (int) bytes.getSize());
    // Both must hold: the width stored by the waiting writer, and the Focus of 42 saved while it
    // waited.
    EXPECT_EQ ((int) p.extraValues().windowWidth(), 1400);
    auto& focus = parameterOf (p, ParamIndex::Focus);
    EXPECT_NEAR (focus.convertFrom0to1 (focus.getValue()), 42.0f, 1.0e-3);
}

TEST (SharedFiles, HostileSettingsFilesAreRefusedAtOnceAndNeverWrittenOver)
{
    // The A/B slots file and the favourites file, as a hostile user or a broken disk
    // leaves them: each is read within moments, changes nothing, says why, and the
    // favourites file is not written over (the user's list may be in it).
    const auto deep = [] (int levels) {
        juce::String text;
        for (int i = 0; i < levels; ++i)
            text << "<a>";
        return text;
    };
    // Each step appends 95 characters of x plus a 5-character &#10; reference, 100 characters in
    // all, until the value reaches the requested size. That is 2 << 20 (2 MiB) or 200 << 10 (200
    // KiB).
    const auto references = [] (int bytes) {
        // A line break written as a character reference every 100 characters.
        juce::String value;
        while (value.length() < bytes)
            value << juce::String::repeatedString ("x", 95) << "&#10;";
        return "<PROPERTIES><VALUE name=\"favoritePresets\" val=\"" + value + "\"/></PROPERTIES>";
    };
    struct Case
    {
        const char* label;
        std::function<void (const juce::File&)> make;
        const char* mentions;          // by both readers
        const char* favouritesMention; // where the favourites' smaller size limit says it first
    };
    const Case cases[] = {
        { "a FIFO", [] (const juce::File& f) { ASSERT_EQ (::mkfifo (f.getFullPathName().toRawUTF8(), 0600), 0); }, "not a regular file", nullptr },
        { "nested 40,000 deep", [&] (const juce::File& f) { f.replaceWithText (deep (40000)); }, "levels deep", nullptr },
        { "2 MB of character references", [&] (const juce::File& f) { f.replaceWithText (references (2 << 20)); }, "character references", "larger than" },
        { "200 KB of character references", [&] (const juce::File& f) { f.replaceWithText (references (200 << 10)); }, "character references", nullptr },
        { "a folder", [] (const juce::File& f) { f.createDirectory(); }, "folder", nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        TempFolder dir;
        const auto file = dir.file.getChildFile ("Vantorra/settings");
        file.getParentDirectory().createDirectory();
        c.make (file);
        // The clock starts after the file is made. Everything below, for both readers, must finish
        // within 2000 ms.
        const auto started = juce::Time::getMillisecondCounterHiRes();

        // Slot 0 holds "keep" before the file is chosen. A failed restore must report the problem
        // and leave that slot untouched.
        CompareSlots slots;
        slots.slot (0).append ("keep", 4);
        slots.keepIn (file);
        EXPECT_TRUE (slots.restore().contains (c.mentions)) << slots.restore();
        EXPECT_EQ (slots.slot (0).toString(), "keep");

        // Falls back to the reason both readers share when the case names no favourites-specific
        // one.
        const juce::String favouritesMention (c.favouritesMention != nullptr ? c.favouritesMention : c.mentions);
        const PresetFavorites::Store store (file);
        juce::StringArray list;
        EXPECT_TRUE (store.read (list).contains (favouritesMention)) << store.read (list);
        EXPECT_TRUE (list.isEmpty());
        PresetFavorites::Store::Problem problem;
        // The update must fail, explain why, and not blame a lock held by another instance.
        EXPECT_FALSE (store.update ([] (juce::StringArray& l) { l.add ("/new"); }, 0, &problem));
        EXPECT_TRUE (problem.text.contains (favouritesMention)) << problem.text;
        EXPECT_FALSE (problem.lockHeldElsewhere);
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 2000.0) << "a hostile file held the reader";
        // Only a regular file can be read back here; a FIFO would block and a folder cannot be
        // loaded as text.
        if (! file.isDirectory() && StateDocument::isRegularFile (file))
            EXPECT_FALSE (file.loadFileAsString().contains ("/new"));
    }

    // A real list far larger than anyone's (1,000 stars of 100 characters) reads.
    TempFolder dir;
    const auto file = dir.file.getChildFile ("favourites.settings");
    const PresetFavorites::Store store (file);
    // One thousand paths of about 80 characters each must be written and read back in full, with
    // no error.
    ASSERT_TRUE (store.update ([] (juce::StringArray& list) {
        for (int i = 0; i < 1000; ++i)
            list.add ("/home/someone/.local/share/Vantorra/FB12 Tesselon/Presets/Folder " + juce::String (i) + "/A preset name of some length");
    }));
    juce::StringArray list;
    EXPECT_EQ (store.read (list), juce::String());
    EXPECT_EQ (list.size(), 1000);

    // A FIFO left where earlier versions kept the file stays there.
    const auto earlier = dir.file.getChildFile ("home/Vantorra/FB12 Tesselon_Presets.settings");
    earlier.getParentDirectory().createDirectory();
    ASSERT_EQ (::mkfifo (earlier.getFullPathName().toRawUTF8(), 0600), 0);
    const auto current = dir.file.getChildFile ("config/Vantorra/FB12 Tesselon_Presets.settings");
    // Taking over from a FIFO does nothing: the FIFO stays and no current file is created.
    PresetFavorites::takeOverEarlierFile (earlier, current);
    EXPECT_FALSE (current.exists());
}
