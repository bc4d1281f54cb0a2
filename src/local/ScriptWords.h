// The driver-script words of the local services: steering the test ads, the network, the remote
// documents, and checking the event log.
#pragma once

#include <memory>

namespace local {

class SimulatedAdNetwork;
class FolderRemoteConfig;

void RegisterScriptWords(std::shared_ptr<SimulatedAdNetwork> network, std::shared_ptr<FolderRemoteConfig> remote);

}  // namespace local
