// The documents attached to a commitment and its workflow status: "0" Aberto, "1" Para Analise,
// "2" Em verificação, "3" Devolvido, "4" Conformidade.

#include "purchasing/TEmpenho.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "imagens/ImageStore.h"

// Builds the three keys under which images are filed. Commitment 57 with COTACAO 12 and PC1_ID 8
// gives "Empenho57", "CONTACAO12" and "PC18". With no record loaded the last two numbers are 0, so
// the list keeps its three entries.
QStringList TEmpenho::TiposDocumentos() const
{
    const bool ha = Empenho.active() && !Empenho.isEmpty();
    auto numero = [&](const char *campo) {
        return QString::number(ha ? Empenho.fieldByName(QLatin1String(campo)).asLargeInt() : 0);
    };
    return {QStringLiteral("Empenho") + QString::number(EmpenhoMostrado()), QStringLiteral("CONTACAO") + numero("COTACAO"),
            QStringLiteral("PC1") + numero("PC1_ID")};
}

int TEmpenho::Documentos() const
{
    // Without an image transaction the count is 0, and ColocarEmAnalise then refuses for lack of
    // documents.
    Transaction *tr = m_dados.sgbd().TransImagens();
    if (!tr || EmpenhoMostrado() == 0)
        return 0;
    ImageStore store(*tr);
    // The 3 has to match the number of keys TiposDocumentos() returns.
    store.abre(TiposDocumentos(), ImageStore::linhaDasChaves(3));
    const int n = store.Imag.recordCount();
    store.Imag.close();
    return n;
}

void TEmpenho::mudaStatus(const QString &novo, const std::function<void()> &antes)
{
    if (EmpenhoMostrado() == 0)
        return;
    // Runs antes inside the same change as the status, so fields it sets go to gravaAlteracao
    // together with the new status.
    gravaAlteracao([&] {
        if (antes)
            antes();
        Empenho.fieldByName("STATUSEMPENHO").setValue(novo);
    });
}

void TEmpenho::ColocarEmAnalise()
{
    if (EmpenhoMostrado() == 0)
        return;
    // Trimmed so that a value padded with blanks still compares equal to "0" or "3". Both refusals
    // rely on recusa not returning, as nothing else here stops the flow from reaching mudaStatus.
    const QString status = Empenho.fieldByName("STATUSEMPENHO").asString().trimmed();
    if (status != u"0" && status != u"3")
        recusa(Prompter::Kind::Warning,
               QStringLiteral("Empenho não pode ser alterado. Somente para empenho Aberto ou devolvido"));
    if (Documentos() < 2)
        recusa(Prompter::Kind::Warning,
               QStringLiteral("Só é possivel alterar status, com no mínimo 2 documentos vinculados"));
    mudaStatus(QStringLiteral("1"));
}

void TEmpenho::EmVerificacao()
{
    mudaStatus(QStringLiteral("2"));
}

namespace {

// Lets the two closing actions through the status guard for their own change only.
struct StatusLiberado {
    explicit StatusLiberado(QString &s) : m_s(s) { m_s = QStringLiteral("S"); }
    // Being in the destructor, the reset also happens when mudaStatus throws. It writes "N" rather
    // than the earlier value, so these guards should not be nested.
    ~StatusLiberado() { m_s = QStringLiteral("N"); }
    QString &m_s;
};

} // namespace

void TEmpenho::EmpenhoDevolvido()
{
    if (EmpenhoMostrado() == 0)
        return;
    StatusLiberado liberado(Statusatual);
    mudaStatus(QStringLiteral("3"), [this] {
        QString motivo;
        // Cancelling the prompt does not cancel the return: the status still becomes "3" and
        // OBSERVACAO is set to null, which also clears an earlier reason.
        if (!Prompter::current().input(QStringLiteral("Motivo da devolução"), QStringLiteral("Descrição"), motivo))
            motivo.clear();
        Empenho.fieldByName("OBSERVACAO").setValue(motivo.isEmpty() ? QVariant() : QVariant(motivo));
    });
}

void TEmpenho::EmpenhoEmConformidade()
{
    StatusLiberado liberado(Statusatual);
    mudaStatus(QStringLiteral("4"));
}
