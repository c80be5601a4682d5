#pragma once

#include <QString>

// The workstation's IPv4 address as the network layer reports it ("192.168.0.15"): the address
// of the first interface that is up and not the loopback one. Empty when there is none or the
// lookup fails.
QString EnderecoIPLocal();
