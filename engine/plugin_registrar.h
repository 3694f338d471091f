#pragma once
// Plugins registered by key; each gets a registrar that hands out the
// messenger of the side it runs on and keeps the plugin alive.

#include "engine/binary_messenger.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tavrix::engine {

class Plugin {
public:
    virtual ~Plugin() = default;
};

class PluginRegistrar {
public:
    explicit PluginRegistrar(BinaryMessenger& messenger) : m_messenger(messenger) { }
    BinaryMessenger& messenger() { return m_messenger; }
    // The registrar owns the plugin for its own lifetime.
    void addPlugin(std::unique_ptr<Plugin> plugin) { m_plugins.push_back(std::move(plugin)); }

private:
    BinaryMessenger& m_messenger;
    std::vector<std::unique_ptr<Plugin>> m_plugins;
};

class PluginRegistry {
public:
    explicit PluginRegistry(BinaryMessenger& messenger) : m_messenger(messenger) { }
    // One registrar per key; asking again returns the same registrar.
    PluginRegistrar& registrarForPlugin(const std::string& key);
    bool hasPlugin(const std::string& key) const { return m_registrars.count(key) != 0; }

private:
    BinaryMessenger& m_messenger;
    std::map<std::string, std::unique_ptr<PluginRegistrar>> m_registrars;
};

}  // namespace tavrix::engine
