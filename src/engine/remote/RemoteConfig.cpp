/*
 * Keeps one process-wide service slot and forwards each typed read to it, or hands back the
 * caller's default when the slot is empty. Reads look the slot up afresh, so a newly registered
 * service answers from the next read on.
 */
#include "engine/remote/RemoteConfig.h"

namespace engine {

namespace {
std::unique_ptr<IRemoteConfigService>& Registered() {
    // Built on first use, so registration works even from another file's static initialiser.
    static std::unique_ptr<IRemoteConfigService> service;
    return service;
}
}  // namespace

void RemoteConfig::Register(std::unique_ptr<IRemoteConfigService> service) {
    // The assignment destroys the previous service, so a pointer kept from service() must not be
    // used afterwards.
    Registered() = std::move(service);
}

IRemoteConfigService* RemoteConfig::service() {
    return Registered().get();
}

std::string RemoteConfig::Get(const std::string& key, const std::string& def) {
    IRemoteConfigService* s = service();
    return s ? s->Get(key, def) : def;
}

int RemoteConfig::GetInt(const std::string& key, int def) {
    IRemoteConfigService* s = service();
    return s ? s->GetInt(key, def) : def;
}

int64_t RemoteConfig::GetLong(const std::string& key, int64_t def) {
    IRemoteConfigService* s = service();
    return s ? s->GetLong(key, def) : def;
}

bool RemoteConfig::GetBool(const std::string& key, bool def) {
    IRemoteConfigService* s = service();
    return s ? s->GetBool(key, def) : def;
}

float RemoteConfig::GetFloat(const std::string& key, float def) {
    IRemoteConfigService* s = service();
    return s ? s->GetFloat(key, def) : def;
}

double RemoteConfig::GetDouble(const std::string& key, double def) {
    IRemoteConfigService* s = service();
    return s ? s->GetDouble(key, def) : def;
}

}  // namespace engine
