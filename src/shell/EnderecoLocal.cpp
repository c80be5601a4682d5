/*
 * Finds an IPv4 address of this machine outside the loopback range and returns it as dotted text.
 * The Windows build resolves the host name through Winsock, the other walks the interface list,
 * and both share loopback() and texto(). Each stops at the first address that gives text and frees
 * its list before returning.
 */
#include "shell/EnderecoLocal.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#endif

namespace {

bool loopback(const in_addr &a)
{
    return (ntohl(a.s_addr) >> 24) == 127;
}

QString texto(const in_addr &a)
{
    char buffer[INET_ADDRSTRLEN] = {};
    if (!inet_ntop(AF_INET, &a, buffer, sizeof buffer))
        return {};
    return QString::fromLatin1(buffer);
}

} // namespace

#ifdef Q_OS_WIN

// The host name's first address, as the classic socket libraries answer it.
QString EnderecoIPLocal()
{
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0)
        return {};
    QString endereco;
    char nome[256] = {};
    addrinfo dica{};
    // With only AF_INET asked for, the cast to sockaddr_in below holds.
    dica.ai_family = AF_INET;
    addrinfo *lista = nullptr;
    if (gethostname(nome, sizeof nome) == 0 && getaddrinfo(nome, nullptr, &dica, &lista) == 0) {
        for (addrinfo *a = lista; a && endereco.isEmpty(); a = a->ai_next) {
            const in_addr &ip = reinterpret_cast<sockaddr_in *>(a->ai_addr)->sin_addr;
            if (!loopback(ip))
                endereco = texto(ip);
        }
        freeaddrinfo(lista);
    }
    WSACleanup();
    return endereco;
}

#else

QString EnderecoIPLocal()
{
    ifaddrs *lista = nullptr;
    if (getifaddrs(&lista) != 0)
        return {};
    QString endereco;
    for (ifaddrs *i = lista; i && endereco.isEmpty(); i = i->ifa_next) {
        // ifa_addr may be null, so it is tested before the family.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP))
            continue;
        const in_addr &ip = reinterpret_cast<sockaddr_in *>(i->ifa_addr)->sin_addr;
        if (!loopback(ip))
            endereco = texto(ip);
    }
    freeifaddrs(lista);
    return endereco;
}

#endif
