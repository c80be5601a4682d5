// The transfer synthesis screen's chain repairs: the reorganisation of exits and FOIPARA, the
// deletion of the newest movement with its bed, and the clearing of one exit.

#include "patientcare/TSinteseTransf.h"

#include "base/Recusa.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/UnidadeDeTrabalho.h"

namespace {

// Compares a field with a value, treating null as a value of its own: null against null is equal,
// null against a date differs. The chain repair uses it to decide whether a row has to be written
// at all.
bool difere(const Field &f, const QVariant &v)
{
    if (f.isNull() || v.isNull())
        return f.isNull() != v.isNull();
    return f.value() != v;
}

} // namespace

void TSinteseTransf::SpeedButton1Click()
{
    QString sql = QStringLiteral("select codigocps from cps1\n");
    // With the company parameter at "S" the repair covers each CPS1 row that has CODIGOPLA 3 and
    // no DATASAIDA. With another value it covers only the attendance in the box.
    const bool todas = LeParametroEmpresa(QStringLiteral("AjustaMapa")).trimmed() == u"S";
    qint64 carregado = 0;
    if (todas) {
        sql += QStringLiteral("WHERE (CODIGOPLA = 3) AND (DATASAIDA IS NULL)");
        // When the box is empty in this mode, carregado stays 0 and voltaAoCarregado() has nothing
        // to return to.
        if (atendimentoInformado())
            carregado = codigo(w_Paciente);
    } else {
        carregado = codigo(w_Paciente);
        sql += QStringLiteral("WHERE CODIGOCPS = :CODIGOCPS");
    }
    // The codes are collected first and the query ends with this block, so no cursor stays open on
    // the connection while reorganiza() writes through it.
    std::vector<qint64> atendimentos;
    {
        Query q(m_fatura);
        q.setSql(sql);
        if (!todas)
            q.setParam(QStringLiteral("CODIGOCPS"), carregado);
        for (q.open(); !q.eof(); q.next())
            atendimentos.push_back(q.value(0).toLongLong());
    }
    // Whatever happens, the screen ends on the attendance it showed, so that a following
    // delete or print acts on the patient in the header.
    const auto voltaAoCarregado = [&] {
        // For a single attendance reorganiza() has already reloaded the same list, so only the run
        // over many needs to go back.
        if (!todas || carregado <= 0)
            return;
        w_Paciente = QString::number(carregado);
        // The movements are loaded only if the header could be opened.
        if (abreCabecalho(carregado))
            carregaLista(carregado);
        reselecionaCPS1(carregado);
        emit mudouAtendimento();
    };
    try {
        // Each attendance is its own unit of work inside reorganiza(). If the third of five fails,
        // the first two were already confirmed and the last two are not tried.
        for (qint64 atendimento : atendimentos) {
            w_Paciente = QString::number(atendimento);
            emit mudouAtendimento();
            if (Repinta)
                Repinta();
            reorganiza(atendimento);
        }
    } catch (...) {
        // Goes back to the shown attendance before passing the error on; the closing message is
        // then not reached.
        voltaAoCarregado();
        throw;
    }
    voltaAoCarregado();
    Prompter::current().message(Prompter::Kind::Information, QStringLiteral("Processo Concluido"));
}

// Rebuilds the chain of one attendance, walking Inter4 from the newest movement to the oldest.
// Each older movement ends when the next newer one begins and points to its bed. If the newest is
// bed 12, entered on 10 May at 08:00, and the one before is bed 7, then bed 7 gets DATAFIM 10 May,
// HORAFIM 08:00 and FOIPARA 12. The walk depends on carregaLista() giving the newest row first.
void TSinteseTransf::reorganiza(qint64 atendimento)
{
    try {
        UnidadeDeTrabalho unidade(m_fatura);
        reselecionaCPS1(atendimento);
        carregaLista(atendimento);
        Inter4.first();
        if (!Inter4.eof()) {
            Dataset &cps = m_dados->CPS1();
            const QVariant saida = cps.fieldByName("DATASAIDA").value();
            const QVariant horaSaida = cps.fieldByName("HORASAIDA").value();
            // These three carry the entry of the newer movement to the next row, so they must be
            // read before the cursor moves.
            QVariant data = Inter4.fieldByName("DATA").value();
            QVariant hora = Inter4.fieldByName("HORA").value();
            qint64 leito = Inter4.fieldByName("LEITO").asLargeInt();
            // Bound once and used for the whole walk: the references give the fields of whichever
            // row the cursor is on.
            Field &fim = Inter4.fieldByName("DATAFIM");
            Field &horaFim = Inter4.fieldByName("HORAFIM");
            Field &foiPara = Inter4.fieldByName("FOIPARA");
            // The newest movement went to no other bed: a FOIPARA left by a deleted movement goes.
            if (!saida.isNull()) {
                // The newest movement ends with the attendance's own discharge. It is written only
                // if something differs, so a correct row is not posted again.
                if (difere(fim, saida) || difere(horaFim, horaSaida) || !foiPara.isNull()) {
                    Inter4.edit();
                    fim.setValue(saida);
                    horaFim.setValue(horaSaida);
                    foiPara.clear();
                    Inter4.post();
                }
            } else if (!fim.isNull() || !horaFim.isNull() || !foiPara.isNull()) {
                // With no discharge the patient still holds the newest bed, so its exit has to be
                // empty.
                Inter4.edit();
                fim.clear();
                horaFim.clear();
                foiPara.clear();
                Inter4.post();
            }
            for (Inter4.next(); !Inter4.eof(); Inter4.next()) {
                if (difere(fim, data) || difere(horaFim, hora) || foiPara.isNull() || foiPara.asLargeInt() != leito) {
                    Inter4.edit();
                    fim.setValue(data);
                    horaFim.setValue(hora);
                    foiPara.setValue(leito);
                    Inter4.post();
                }
                // The current row becomes the newer neighbour of the one that follows. Its DATA,
                // HORA and LEITO were not touched by the edit above.
                data = Inter4.fieldByName("DATA").value();
                hora = Inter4.fieldByName("HORA").value();
                leito = Inter4.fieldByName("LEITO").asLargeInt();
            }
        }
        unidade.confirma();
    } catch (...) {
        // A failed post can leave the row in edit mode. The edit is dropped first, then the list
        // is read again so the grid does not keep changes that were not confirmed.
        if (Inter4.isEditing())
            Inter4.cancel();
        carregaLista(atendimento);
        throw;
    }
    carregaLista(atendimento);
}

// Runs one update through the query object that m_dados shares. It is closed before its text
// changes, and the parameters are set after the text because they belong to it. Each key in
// valores must be a parameter name in the SQL.
void TSinteseTransf::atualizaLeito(const QString &sql, const QVariantMap &valores)
{
    Query &q = m_dados->AtualizaLeito();
    q.close();
    q.setSql(sql);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.exec();
}

void TSinteseTransf::ApagarRegistro1Click()
{
    if (!Inter4.active() || Inter4.isEmpty())
        return;
    // Goes to the newest movement before asking, so the row selected in the grid has no say in
    // what is deleted.
    Inter4.first();
    if (!Prompter::current().confirm(
            QStringLiteral("Observação importante: Sempre será apagado o ultimo leito ocupado.\rExcluir Registro?")))
        return;
    // Read before the removal, since the deleted row can no longer supply it.
    const qint64 atendimento = Inter4.fieldByName("CODIGOINT").asLargeInt();
    {
        // The movement, the beds it held, the rebuilt chain and the bed of the new newest
        // movement are one change: all of it is written, or nothing.
        UnidadeDeTrabalho unidade(m_fatura);
        try {
            Inter4.remove();
            // Releases whatever beds carry this attendance; 0 marks a bed as held by none. If the
            // patient went from bed 7 to bed 12 and the second movement is deleted, bed 12 becomes
            // 0 here and bed 7 gets the attendance back below.
            atualizaLeito(QStringLiteral("UPDATE LEITOS SET CODIGOINT = 0 WHERE CODIGOINT = :CODIGOINT"),
                          {{QStringLiteral("CODIGOINT"), atendimento}});
            // Also reselects CPS1 and reloads Inter4, and the lines below rely on both. A
            // discharged patient, or one with no movement left, gets no bed back.
            reorganiza(atendimento);
            Dataset &cps = m_dados->CPS1();
            Inter4.first();
            if (cps.fieldByName("DATASAIDA").isNull() && !Inter4.eof())
                atualizaLeito(QStringLiteral("UPDATE LEITOS SET CODIGOINT = :CODIGOINT WHERE LEITO = :LEITO"),
                              {{QStringLiteral("CODIGOINT"), atendimento},
                               {QStringLiteral("LEITO"), Inter4.fieldByName("LEITO").value()}});
            unidade.confirma();
        } catch (...) {
            carregaLista(atendimento);
            throw;
        }
    }
    carregaLista(atendimento);
    // SpeedButton1Click() shows the closing message itself, so only the other branch shows it
    // here.
    if (LeParametroEmpresa(QStringLiteral("AjustaMapa")).trimmed() == u"S")
        SpeedButton1Click();
    else
        Prompter::current().message(Prompter::Kind::Information, QStringLiteral("Processo Concluido"));
}

// Acts on the row selected in the grid, not on the newest one, and leaves FOIPARA as it is. A
// later reorganisation fills the exit of an older movement again from the entry of the one after
// it.
void TSinteseTransf::RetirarDataSaidaClick()
{
    if (!Inter4.active() || Inter4.isEmpty())
        return;
    Inter4.edit();
    Inter4.fieldByName("DATAFIM").clear();
    Inter4.fieldByName("HORAFIM").clear();
    Inter4.post();
}
