#pragma once

#include "tests/network/VirtualNetwork.h"

// The two halves of `VirtualNetwork::Attach`.
namespace atrium::test {

void ProvideVirtualNet(VirtualNetwork& network, Device& device);
void ProvideVirtualTransport(VirtualNetwork& network, Device& device);

}  // namespace atrium::test
