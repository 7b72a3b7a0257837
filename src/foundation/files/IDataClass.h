#pragma once

#include "engine/core/Data.h"

#include <memory>

namespace Brell {

// Remembers that something has changed since the last save.
class DataDirtyRecorder {
public:
    bool GetIsDirty() const { return m_IsDirty; }
    void SetIsDirty(bool dirty) { m_IsDirty = dirty; }

private:
    bool m_IsDirty = false;
};

// Reports changes to a recorder, which the parts of one saved object share. Without one it is never dirty.
class DataDirtyHandler {
public:
    void SetDirtyRecorder(std::shared_ptr<DataDirtyRecorder> recorder) { m_Recorder = std::move(recorder); }

    bool GetIsDataDirty() const { return m_Recorder && m_Recorder->GetIsDirty(); }
    void SetDataDirty() { Record(true); }
    void ResetDataDirty() { Record(false); }

private:
    void Record(bool dirty)
    {
        if (m_Recorder)
            m_Recorder->SetIsDirty(dirty);
    }

    std::shared_ptr<DataDirtyRecorder> m_Recorder;
};

// Base of an object that a DataClassHandler keeps in a file.
class IDataClass : public DataDirtyHandler {
public:
    virtual ~IDataClass() = default;

    // Gives a new object its first values.
    virtual void InitWithEmptyData() {}
    // After every load and reset.
    virtual void OnDataLoadFinish() {}

    virtual Engine::Data ToData() const = 0;
    // Throws when the data is unsound.
    virtual void FromData(const Engine::Data& data) = 0;
};

} // namespace Brell
