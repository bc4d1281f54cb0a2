// Applies the nine remote tuning documents to the records once per launch (on readRemoteData), then
// 0.5 s later saves and announces remoteDataReaded. A document, member or value that is missing or of the
// wrong kind keeps that one record value, with a warning naming the document, the path and the fault;
// the pass always goes on to the end.
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/Object.h"
#include "remote/RemoteDocument.h"

class RemoteManager : public platform::Component {
public:
    static inline platform::Ref<RemoteManager> Instance;

    void ReadRemotes();
    void RemotesReady();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void LoadRemoteValuesData();
    void LoadRemoteInterstitialData();
    void LoadRemoteGameplayData();
    void LoadRemoteRaceRequirementData();
    void LoadRemoteOfferData();
    void LoadTempData();
    void LoadRemoteTeamData();

    // Each document is fetched and parsed once per pass, however many records read from it.
    const RemoteDocument& Fetch(const char* key);
    void Report(const std::string& warning);
    std::set<std::string> reported_;  // warnings of the running pass, each given once
    std::map<std::string, RemoteDocument> documents_;  // the running pass's documents
};
