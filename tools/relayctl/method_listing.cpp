#include "tools/relayctl/method_listing.h"

namespace tavrix::tools {

std::vector<std::string> describeMethods(const std::vector<input_relay::MethodEntry>& table)
{
    std::vector<std::string> lines;
    lines.reserve(table.size());
    for (const input_relay::MethodEntry& entry : table) {
        std::string line = entry.name;
        for (const input_relay::ArgRule& rule : entry.arguments)
            line += std::string(" ") + rule.key + ":" + input_relay::argTypeName(rule.type);
        for (const input_relay::ArgRule& rule : entry.optionalArguments)
            line += std::string(" [") + rule.key + ":" + input_relay::argTypeName(rule.type) + "]";
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace tavrix::tools
