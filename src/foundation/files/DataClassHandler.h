#pragma once

#include "base/Statics.h"
#include "foundation/files/FilePath.h"
#include "foundation/files/IDataClass.h"
#include "foundation/files/SerializeHelper.h"
#include "foundation/text/TextHelper.h"
#include "foundation/timing/Timer.h"
#include "foundation/values/ArgQueries.h"
#include "kernel/log/Debugger.h"

namespace Brell {

// Keeps the one object of class T in a JSON file of its own in the writable folder. Main thread only.
template <std::derived_from<IDataClass> T>
class DataClassHandler {
public:
    static constexpr float AutoSaveSeconds = 180;

    // Null before the first Load or ResetAsNew.
    static T* data() { return s_State->data.get(); }

    // Reads the file, once. A missing or damaged one gives a new object, as does one whose OnDataLoadFinish throws.
    static void Load()
    {
        if (data())
            return;
        s_State->data = SerializeHelper::DeserializeJson<T>(dataFilePath(), s_State->isEncrypted);
        if (!data())
            CreateEmpty();
        try {
            data()->OnDataLoadFinish();
        } catch (const std::exception& error) {
            DruneEngine::Debugger::LogException(error);
            ResetAsNew();
        }
    }

    static void ResetAsNew()
    {
        CreateEmpty();
        data()->OnDataLoadFinish();
    }

    // Writes the object if it is dirty, or regardless with `force`. It stays dirty when that fails.
    static void Save(bool force = false)
    {
        if (!data() || !(force || data()->GetIsDataDirty()))
            return;
        if (SerializeHelper::SerializeJson(dataFilePath(), data()->ToData(), s_State->isEncrypted))
            data()->ResetDataDirty();
    }

    // The file. Set these two before its path is first needed.

    // An encrypted file is named by a hash of the class name.
    static void SetEncrypted(bool isEncrypted) { s_State->isEncrypted = isEncrypted; }
    // Appended to the name.
    static void SetFileNameKey(std::string key) { s_State->fileNameKey = std::move(key); }

    static const std::string& dataFilePath()
    {
        if (s_State->fileName.empty())
            s_State->fileName = GetDataFilePathByType(typeid(T)) + s_State->fileNameKey;
        return s_State->fileName;
    }

    static std::string GetDataFilePathByType(const std::type_info& t)
    {
        const std::string name = FullTypeName(t);
        return persistentDataPath4Recorder() +
               (s_State->isEncrypted ? std::to_string(Helper::GetHashValue(name)) : name);
    }

    static const std::string& persistentDataPath4Recorder()
    {
        if (s_State->folder.empty()) {
            s_State->folder = FilePath::persistentDataPath() + "/cache/";
            FilePath::TryCreateDirectory(s_State->folder);
        }
        return s_State->folder;
    }

    // Saving now and then

    static bool autoSave() { return s_State->autoSaveTimer > 0; }
    static void SetAutoSave(bool isOn)
    {
        if (isOn == autoSave())
            return;
        if (isOn)
            s_State->autoSaveTimer = Timer::S()->Post2Really(&OnAutoSaveTimer, AutoSaveSeconds, Timer::Forever);
        else
            Timer::Cancel(std::exchange(s_State->autoSaveTimer, -1));
    }
    static void EnableAutoSave() { SetAutoSave(true); }
    static void DisableAutoSave() { SetAutoSave(false); }

    static void OnAutoSaveTimer(int /*count*/) { Save(); }
    // For a pause event, whose first argument tells whether the game goes to the background.
    static void OnAutoSaveChecker(int /*key*/, ArgSpan args)
    {
        if (Helper::QueryStructArgs<bool>(args, 0))
            Save();
    }
    static void OnApplicationQuit(int /*key*/, ArgSpan /*args*/) { Save(); }

private:
    struct State {
        bool isEncrypted = false;
        std::unique_ptr<T> data;
        std::string folder;
        std::string fileName;
        std::string fileNameKey;
        int autoSaveTimer = 0;
    };

    static void CreateEmpty()
    {
        s_State->data = std::make_unique<T>();
        data()->InitWithEmptyData();
        data()->SetDataDirty();
    }

    static inline constinit Base::Static<State> s_State;
};

} // namespace Brell
