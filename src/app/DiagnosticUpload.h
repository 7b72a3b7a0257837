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

// "K4-" device type, name, model, version and local time ("20240307_091502"), joined by '-'.
std::string GetFilePrefix();

// Every file in turn; a failure is logged and ends the upload there. Nothing is sent without an address.
void UploadGameInfo(DruneEngine::IKernel& kernel);
// The two files where the save module keeps them.
void UploadSaveFile(const std::string& url, const std::string& prefix);
void UploadDruneObjectTree(DruneEngine::IKernel& kernel, const std::string& url, const std::string& prefix);

// The "Object" element of one object, with its properties, records and children, under `parent`; false when the
// object does not exist, which leaves the element with its id, an empty script and an empty property list.
bool DumpObject2Xml(DruneEngine::IKernel& kernel, DruneEngine::ObjectID objID, pugi::xml_node& parent);
// The parts of that element, each filling the list element `parent`: a "prop" per property, a "record" per record, an
// "Object" per child. False, with nothing written, when the object does not exist.
bool DumpObjectProp2Xml(DruneEngine::IKernel& kernel, DruneEngine::ObjectID objID, pugi::xml_node& parent);
bool DumpObjectRecord2Xml(DruneEngine::IKernel& kernel, DruneEngine::ObjectID objID, pugi::xml_node& parent);
bool DumpObjectChildren2Xml(DruneEngine::IKernel& kernel, DruneEngine::ObjectID objID, pugi::xml_node& parent);
// The dump of the world object as a document.
std::string DumpWorld2Xml(DruneEngine::IKernel& kernel);

// Sorts names in place, ignoring case and putting lower case first where two differ only in case.
void SortPropNameList(DruneEngine::VarList& names);

} // namespace Brell::LocalHelper
