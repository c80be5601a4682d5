// The request screen's dose schedule tab: the doses not yet requested of a day's windows, one
// request made from the selected doses of one patient, and the search of a prescription's request.

#include "requests/TCad_PV.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/AprazamentoPrescricao.h"
#include "documento/TMostraPrescricao.h"
#include "documento/UnidadeDeTrabalho.h"

#include <QTimer>

std::unique_ptr<AprazamentoPrescricao> TCad_PV::criaAprazamento()
{
    bool ok = false;
    const int estoque = iniMain(true, "estoque", QStringLiteral("1")).toInt(&ok);
    return std::make_unique<AprazamentoPrescricao>(AprazamentoPrescricao::Destino::Pedido, transFatura(), transPedido(), ok ? estoque : 1);
}

void TCad_PV::BitBtn9Click()
{
    const qint64 prescricao = PrescricaoDaDoseAtual();
    if (prescricao == 0)
        return;
    if (ImprimeFicha) {
        RelatoriosPrescricao::PedidoPrescricao pedido;
        pedido.prescricao = QString::number(prescricao);
        pedido.ficha = RelatoriosPrescricao::Ficha::Itens;
        ImprimeFicha(pedido);
    }
    TimerPrescricao->start();
}

namespace {

// Marks prescription line `sequencia` with request `pedido`; an exit's or an earlier request's
// mark stays.
void MarcaLinha(Transaction &fatura, const QVariant &pedido, qint64 sequencia)
{
    Query marca(fatura);
    marca.setSql(QStringLiteral("UPDATE NOTAMED2 SET NUMEROREF = :N WHERE SEQUENCIA = :S\n"
                                "AND ((NUMEROREF IS NULL) OR (NUMEROREF = 0))"));
    marca.setParam(QStringLiteral("N"), pedido);
    marca.setParam(QStringLiteral("S"), sequencia);
    marca.exec();
}

// Takes, for the requests made from `doses`, the hours a cut between the request's commit and
// theirs left free in the main database (DOSEPEDIDO). The hour is taken only where it is still
// free: another workstation may have requested the dose since.
void ConcluiDosesPedidas(Transaction &zelva, Database &principal, const std::vector<AprazamentoPrescricao::Dose> &doses)
{
    Transaction fatura(principal);
    UnidadeDeTrabalho unidade(fatura);
    bool algum = false;
    for (const AprazamentoPrescricao::Dose &d : doses) {
        Query feito(zelva);
        feito.setSql(QStringLiteral("SELECT FIRST 1 D.NUMERO FROM DOSEPEDIDO D INNER JOIN PV1 P ON P.NUMERO = D.NUMERO\n"
                                    "WHERE D.SEQUENCIA = :S AND D.HORA = :H ORDER BY D.NUMERO"));
        feito.setParam(QStringLiteral("S"), d.indice);
        feito.setParam(QStringLiteral("H"), d.hora());
        const QVariant pedido = feito.singleValue();
        if (pedido.isNull())
            continue;
        Query hora(fatura);
        hora.setSql(QStringLiteral("UPDATE NOTAMED2 SET HD%1 = 1 WHERE SEQUENCIA = :S AND HD%1 IS NULL").arg(d.hora()));
        hora.setParam(QStringLiteral("S"), d.indice);
        hora.exec();
        if (hora.rowsAffected() == 0)
            continue;
        MarcaLinha(fatura, pedido, d.indice);
        algum = true;
    }
    if (algum)
        unidade.confirma();
}

} // namespace

qint64 TCad_PV::BitBtn10Click()
{
    AprazamentoPrescricao &a = Aprazamento();
    {
        std::vector<AprazamentoPrescricao::Dose> escolhidas = a.DosesSelecionadas();
        escolhidas.push_back(a.DoseAtual());
        try {
            ConcluiDosesPedidas(transPedido(), transFatura().database(), escolhidas);
        } catch (const DbError &e) {
            // Another workstation holds the hour now: the claim below tells it.
            if (e.category() != DbError::Category::LockConflict)
                throw;
        }
    }
    const auto geracao = a.DosesParaGerar();
    if (!geracao)
        return 0;
    const AprazamentoPrescricao::Dose &foco = geracao->foco;
    const std::vector<AprazamentoPrescricao::Dose> &doses = geracao->doses;
    Prompter &p = Prompter::current();

    // Each dose's hour is claimed on its own transaction before anything is written: of two
    // workstations requesting the same dose, the second finds it taken and writes nothing. The
    // claim is committed after the request, or given back.
    Transaction claim(transFatura().database());
    UnidadeDeTrabalho horas(claim);
    const QString ja = QStringLiteral("Item já dispensado. Impossível dispensar novamente");
    try {
        for (const AprazamentoPrescricao::Dose &d : doses) {
            Query q(claim);
            q.setSql(QStringLiteral("UPDATE NOTAMED2 SET HD%1 = 1 WHERE SEQUENCIA = :S AND HD%1 IS NULL").arg(d.hora()));
            q.setParam(QStringLiteral("S"), d.indice);
            q.exec();
            if (q.rowsAffected() == 0) {
                p.information(ja);
                return 0;
            }
        }
    } catch (const DbError &e) {
        if (e.category() == DbError::Category::LockConflict) {
            p.information(ja);
            return 0;
        }
        throw;
    }

    const DadosAtendimento at = LeAtendimento(foco.atendimento);
    if (at.alta.isValid() && at.alta.date() != QDate::currentDate()) {
        p.warning(QStringLiteral("Paciente se Encontra de Alta!"));
        return 0;
    }

    if (PV1.isEditing())
        PV1.cancel();
    xVemdoAprazamento = true;
    struct Volta {
        bool &b;
        ~Volta() { b = false; }
    } volta{xVemdoAprazamento};
    // The stock database first: the request, its kit rows and the doses it was made from, one
    // unit; then the hours. Cut between the two, the next request of these doses finds the
    // request by its doses and takes the hours for it.
    UnidadeDeTrabalho pedidoFeito(transPedido());
    Incluir();
    try {
        a.PreencheCabecalho(PV1, foco, m_ctx);
        PV1.fieldByName("HORA").setValue(QDateTime(QDate(1899, 12, 30), horaapraza));
        Gravar();
    } catch (...) {
        if (PV1.isEditing())
            PV1.cancel();
        throw;
    }
    // The request is the one its insert returned.
    const qint64 pedido = PedidoMostrado();

    Query dose(transPedido());
    dose.setSql(QStringLiteral("INSERT INTO DOSEPEDIDO (NUMERO, SEQUENCIA, HORA) VALUES (:N, :S, :H)"));
    dose.setParam(QStringLiteral("N"), pedido);
    AprazamentoPrescricao::IncluiKits(PV3, doses, [&](const AprazamentoPrescricao::Dose &d, bool) {
        // An exit's or an earlier request's mark stays; the hour is taken either way.
        MarcaLinha(claim, pedido, d.indice);
        dose.setParam(QStringLiteral("S"), d.indice);
        dose.setParam(QStringLiteral("H"), d.hora());
        dose.exec();
    });
    pedidoFeito.confirma();
    if (EntreBancos)
        EntreBancos(pedido);
    horas.confirma();

    if (AprazamentoPrescricao::LevaSolucoes(NotaMed, "PARCELA"))
        IncluiSolucoesPedido(false);

    MostraPedido(pedido, true);
    a.BotaoConsultaAprazaClick();
    return pedido;
}

void TCad_PV::SpeedButton3Click()
{
    Prompter &p = Prompter::current();
    QString texto;
    if (!p.input(QStringLiteral("Ir p/ Prescrição"), QStringLiteral("Codigo..."), texto))
        return;
    bool ok = false;
    const qint64 prescricao = texto.trimmed().toLongLong(&ok);
    if (!ok || prescricao <= 0)
        return;
    Query q(transPedido());
    q.setSql(QStringLiteral("SELECT FIRST 1 NUMERO FROM PV1 WHERE PRESCRICAO = :P ORDER BY NUMERO"));
    q.setParam(QStringLiteral("P"), prescricao);
    const qint64 pedido = Convert::toInt64(q.singleValue());
    if (pedido == 0) {
        p.warning(QStringLiteral("Prescrição ainda não Solicitada via Pedido"));
        return;
    }
    if (!MostraPedido(pedido, true)) {
        p.warning(QStringLiteral("Registro não Encontrado!"));
        VaiParaUltimo();
    }
}
