#pragma once

#include "kernel/values/ObjectID.h"
#include "kernel/values/VarList.h"

#include <string>

namespace DruneEngine {
class IKernel;
}

namespace pugi {
class xml_node;
}

// Sends the game's state to the collection address of the SDK configuration: both save files and an XML dump of the
// whole kernel object tree, each as one multipart upload named after the device and the moment. Main thread only;
// each upload blocks until it is answered.
namespace Brell::LocalHelper {

// The save files, as the save module writes them.
std::string mainDataPath();
std::string objectDataPath();

// "K4-" device type, name, model, version and local time ("20240307_091502"), joined by '-'.
std::string GetFilePrefix();

// Every file in turn; a failure is logged and ends the upload there. Nothing is sent without an address.
void UploadGameInfo(DruneEngine::IKernel& kernel);
void UploadSaveFile(const std::string& url, const std::string& prefix);
void UploadDruneObjectTree(DruneEngine::IKernel& kernel, const std::string& url, const std::string& prefix);

// The "Object" element of one object, with its properties, records and children, under `parent`; false when the
// object does not exist.
bool DumpObject2Xml(DruneEngine::IKernel& kernel, DruneEngine::ObjectID objID, pugi::xml_node& parent);
// The dump of the world object as a document.
std::string DumpWorld2Xml(DruneEngine::IKernel& kernel);

// Sorts names in place, ignoring case and putting lower case first where two differ only in case.
void SortPropNameList(DruneEngine::VarList& names);

} // namespace Brell::LocalHelper
