#include "core/LeitorDigital.h"

// The libfprint reader is built where libfprint and the GLib headers are installed; its virtual
// reader (a socket the test drives) stands in for a device.
#if __has_include(<libfprint-2/fprint.h>) && __has_include(<glib-2.0/glib.h>)

#include "BancoPrincipalTeste.h"
#include "core/ServicosExternos.h"
#include "data/Transaction.h"
#include "support/ScriptedPrompter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <thread>

namespace {

// Sends commands to libfprint's virtual reader from a thread of its own while the test's
// thread is inside a reader call (the reader reads its socket only then). The reader takes one
// connection per command and drops a connection still unread when the next arrives, so each
// command waits until the reader has read the one before (it then closes the connection).
class Dedo {
public:
    Dedo(const QByteArray &socket, const QList<QByteArray> &comandos)
        : m_thread([socket, comandos] {
              for (const QByteArray &c : comandos)
                  envia(socket, c);
          })
    {
    }
    ~Dedo() { m_thread.join(); }

private:
    static void envia(const QByteArray &socket, const QByteArray &texto)
    {
        const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        timeval limite{10, 0};
        ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strncpy(a.sun_path, socket.constData(), sizeof a.sun_path - 1);
        if (::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0
            && ::write(s, texto.constData(), size_t(texto.size())) == texto.size()) {
            char c;
            while (::read(s, &c, 1) > 0) {
            }
        }
        ::close(s);
    }

    std::thread m_thread;
};

class LeitorFprintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_socket = QDir(m_pasta.path()).filePath(QStringLiteral("leitor")).toUtf8();
        qputenv("FP_VIRTUAL_DEVICE_STORAGE", m_socket);
    }
    void TearDown() override { qunsetenv("FP_VIRTUAL_DEVICE_STORAGE"); }

    // Lays the finger on the reader as often as enrolment asks (five times).
    LeitorDigital::Cadastro cadastra(LeitorDigital &leitor, const QByteArray &dedo)
    {
        Dedo d(m_socket, QList<QByteArray>(5, "SCAN " + dedo));
        return leitor.cadastra();
    }

    LeitorDigital::Identificacao identifica(LeitorDigital &leitor, const std::vector<QByteArray> &modelos,
                                            const QByteArray &comando)
    {
        Dedo d(m_socket, {comando});
        return leitor.identifica(modelos);
    }

    QByteArray m_socket;

private:
    QTemporaryDir m_pasta;
};

TEST_F(LeitorFprintTest, EnrolsAndIdentifies)
{
    std::unique_ptr<LeitorDigital> leitor = LeitorDigital::doSistema();
    ASSERT_NE(leitor, nullptr) << "libfprint found no (virtual) reader";
    ASSERT_TRUE(leitor->abre()) << leitor->erro().toStdString();

    const LeitorDigital::Cadastro ana = cadastra(*leitor, "ana");
    ASSERT_FALSE(ana.modelo.isEmpty()) << leitor->erro().toStdString();
    const LeitorDigital::Cadastro bruno = cadastra(*leitor, "bruno");
    ASSERT_FALSE(bruno.modelo.isEmpty()) << leitor->erro().toStdString();
    EXPECT_NE(ana.modelo, bruno.modelo);

    const std::vector<QByteArray> modelos = {ana.modelo, bruno.modelo};
    LeitorDigital::Identificacao id = identifica(*leitor, modelos, "SCAN bruno");
    EXPECT_TRUE(id.leu) << leitor->erro().toStdString();
    EXPECT_EQ(id.indice, 1);

    id = identifica(*leitor, modelos, "SCAN ana");
    EXPECT_TRUE(id.leu);
    EXPECT_EQ(id.indice, 0);

    id = identifica(*leitor, modelos, "SCAN carlos");
    EXPECT_TRUE(id.leu) << leitor->erro().toStdString();
    EXPECT_EQ(id.indice, -1);

    id = identifica(*leitor, modelos, "ERROR 0");
    EXPECT_FALSE(id.leu);
    EXPECT_FALSE(leitor->erro().isEmpty());

    EXPECT_TRUE(leitor->fecha());
}

// The whole path: templates enrolled on the reader are stored, and the finger read later
// gives back its user.
TEST_F(LeitorFprintTest, StoredTemplatesIdentifyTheirUser)
{
    BancoPrincipalTeste banco;
    ScriptedPrompter prompter;
    std::unique_ptr<LeitorDigital> leitor = LeitorDigital::doSistema();
    ASSERT_NE(leitor, nullptr);
    LeitorDigital::definirAtual(leitor.get());

    ASSERT_TRUE(leitor->abre());
    {
        Transaction tr(banco.fatura());
        ASSERT_DB(GravaDigital(tr, 21, cadastra(*leitor, "ana")));
        ASSERT_DB(GravaDigital(tr, 34, cadastra(*leitor, "bruno")));
        tr.commit();
    }
    for (const auto &[dedo, codigo] : {std::pair<QByteArray, int>{"bruno", 34}, {"ana", 21}, {"carlos", 0}}) {
        SCOPED_TRACE(dedo.toStdString());
        ASSERT_TRUE(leitor->abre());
        int lido = -1;
        {
            Dedo d(m_socket, {"SCAN " + dedo});
            ASSERT_DB(lido = CadastraDigital(QStringLiteral("0"), QStringLiteral("USUARIOS")));
        }
        EXPECT_EQ(lido, codigo);
    }
    EXPECT_TRUE(prompter.shown.empty()) << prompter.texts().join(u'|').toStdString();
    LeitorDigital::definirAtual(nullptr);
}

} // namespace

#endif
