#include "engine/local_messenger.h"
#include "engine/plugin_registrar.h"

#include <gtest/gtest.h>

namespace tavrix::engine {
namespace {

class LifetimePlugin : public Plugin {
public:
    explicit LifetimePlugin(bool& alive) : m_alive(alive) { m_alive = true; }
    ~LifetimePlugin() override { m_alive = false; }

private:
    bool& m_alive;
};

TEST(PluginRegistry, OneRegistrarPerKeyOwningItsPlugins)
{
    LocalMessengerPair messengers;
    bool alive = false;
    {
        PluginRegistry registry(messengers.second());
        EXPECT_FALSE(registry.hasPlugin("InputRelayPlugin"));
        PluginRegistrar& registrar = registry.registrarForPlugin("InputRelayPlugin");
        EXPECT_TRUE(registry.hasPlugin("InputRelayPlugin"));
        EXPECT_EQ(&registry.registrarForPlugin("InputRelayPlugin"), &registrar);
        EXPECT_NE(&registry.registrarForPlugin("Other"), &registrar);
        EXPECT_EQ(&registrar.messenger(), &messengers.second());

        registrar.addPlugin(std::make_unique<LifetimePlugin>(alive));
        EXPECT_TRUE(alive);
    }
    EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace tavrix::engine
