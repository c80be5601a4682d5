/*
 * Loads one clinical prescription into read-only datasets, works out which cost centre and
 * treatments to offer, and checks the choice before dispensing goes on. Prepara must come first:
 * it opens the prescription header and sets the queries of the kit lines and solutions.
 * FormActivate then opens those and follows the header's attendance to the patient, the treatments
 * and the bed's cost centre. Mostra gets that activation done, through the installed window or
 * directly, and returns the outcome. CCusto and Tratamento outlive each use, since nothing here
 * clears them.
 */
#include "documento/TMostraPrescricao.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "data/Query.h"

namespace {

// QPointer turns null by itself when the owner deletes the viewer, so the next Instancia() builds
// another instead of returning a dangling one.
QPointer<TMostraPrescricao> &instancia()
{
    static QPointer<TMostraPrescricao> p;
    return p;
}

QString parametro(const ContextoSistema &ctx, const char *chave)
{
    QString v;
    LeParametroEmpresa(ctx, QLatin1String(chave), v);
    return v.trimmed();
}

} // namespace

// Everything is read through the fatura transaction except CCustos, which uses zelva. Queries are
// only set up here; nothing is opened yet. ctx is kept by reference, so it must outlive this
// object.
TMostraPrescricao::TMostraPrescricao(ContextoSistema &ctx, Transaction &fatura, Transaction &zelva, QObject *dono)
    : QObject(dono), Prescricao(fatura, this), CPS1(fatura, this), Paciente(fatura, this), NotaMed2(fatura, this),
      Pacote2(fatura, this), NotaMed12(fatura, this), Inter2(fatura, this), CCustos(zelva, this), m_ctx(ctx)
{
    for (Dataset *d : {&Prescricao, &CPS1, &Paciente, &NotaMed2, &Pacote2, &NotaMed12, &Inter2, &CCustos})
        d->setReadOnly(true);
    Prescricao.setObjectName(QStringLiteral("Prescricao"));
    Prescricao.setSelectSql(QStringLiteral("select A_NOTAMED, DATAHORA, TRATAMENTO, CODIGOCPS\n"
                                           "from NOTAMED\n"
                                           "where A_NOTAMED = :A_NOTAMED"));
    CPS1.setObjectName(QStringLiteral("CPS1"));
    CPS1.addField(QStringLiteral("A_DATAFAT")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    CPS1.addField(QStringLiteral("A_HORA")).setDisplayFormat(QStringLiteral("hh:nn"));
    // Both joins are inner, so an attendance whose CONVENIO or MEDRESP has no match gives no row;
    // FormActivate then leaves the patient name blank and finds no plan.
    CPS1.setSelectSql(QStringLiteral(
        "SELECT CPS1.CONVENIO, CPS1.A_DATAFAT, CPS1.A_HORA, CPS1.MATRICULA, CPS1.A_GUIA, CPS1.A_TIPO, CPS1.CODIGOPLA,\n"
        "CPS1.A_CID, CPS1.CODIGOPAC, CPS1.CODIGOCPS, CPS1.DATASAIDA, CPS1.HORASAIDA, CPS1.MEDRESP, CPS1.PRINCIPAL,\n"
        "C.A_NOME AS NOMECONVENIO, M.A_NOME AS NOMEMEDICO\n"
        "FROM CPS1 INNER JOIN CONVENIO C ON C.CONVENIO = CPS1.CONVENIO INNER JOIN MEDICOS M ON M.A_MEDICOS = CPS1.MEDRESP\n"
        "WHERE CPS1.CODIGOCPS = :CODIGOCPS"));
    Paciente.setSelectSql(QStringLiteral("SELECT A_NOME\nFROM PACIENTE\nWHERE CODIGOPAC = :W_CODIGOPAC"));
    NotaMed2.setObjectName(QStringLiteral("NotaMed2"));
    NotaMed2.setKeyFields(QStringLiteral("SEQUENCIA"));
    Pacote2.setObjectName(QStringLiteral("Pacote2"));
    // The items of the kit line under NotaMed2's cursor, by the master's A_KITS.
    Pacote2.setSelectSql(QStringLiteral(
        "SELECT Pacote2.PACOTE, Pacote2.QUANTIDADE, Pacote2.Cobrar, M.CODIGOMM, M.A_NOME, Pacote2.DISPENSAR, P1.UNITARIO,\n"
        "M.MULTIDOSE\n"
        "FROM PACOTE2 Pacote2 INNER JOIN MATMED M ON M.CODIGOMM = Pacote2.CODIGO\n"
        "INNER JOIN PACOTE1 P1 ON P1.PACOTE = Pacote2.PACOTE\n"
        "WHERE Pacote2.PACOTE = :A_KITS AND (Pacote2.DISPENSAR IS NULL OR Pacote2.DISPENSAR IN ('', 'S'))\n"
        "ORDER BY M.A_NOME"));
    Pacote2.setMaster(&NotaMed2);
    NotaMed12.setObjectName(QStringLiteral("NotaMed12"));
    CCustos.setSelectSql(QStringLiteral("SELECT CCUSTO, A_NOME FROM CCUSTO ORDER BY A_NOME"));
    Inter2.setObjectName(QStringLiteral("Inter2"));
    Inter2.addField(QStringLiteral("A_DATA")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    // Offers just the treatments still open: no A_DATAFIM, and FATURANO null or 0.
    Inter2.setSelectSql(QStringLiteral("SELECT T.TRATAMENTO, T.NOME, Inter2.CODIGOINT, Inter2.A_DATA, Inter2.fatura, Inter2.A_ENVIO\n"
                                       "FROM TRATAMENTO T INNER JOIN INTER2 Inter2 ON Inter2.TRATAMENTO = T.TRATAMENTO\n"
                                       "WHERE Inter2.CODIGOINT = :CODIGOINT AND (COALESCE(Inter2.FATURANO, 0) = 0)\n"
                                       "AND (Inter2.A_DATAFIM IS NULL)\n"
                                       "ORDER BY Inter2.A_DATA"));
}

// The arguments count only on the call that creates the viewer; while one exists they are ignored,
// and it keeps its first context, transactions and owner.
TMostraPrescricao &TMostraPrescricao::Instancia(ContextoSistema &ctx, Transaction &fatura, Transaction &zelva, QObject *dono)
{
    QPointer<TMostraPrescricao> &p = instancia();
    if (!p)
        p = new TMostraPrescricao(ctx, fatura, zelva, dono);
    return *p;
}

TMostraPrescricao *TMostraPrescricao::Existente()
{
    return instancia().data();
}

// Opens the header at once, because Atendimento() reads it, but leaves the kit lines and solutions
// closed, with new SQL and parameters, until FormActivate opens them.
void TMostraPrescricao::Prepara(qint64 prescricao, std::optional<int> parte)
{
    m_prescricao = prescricao;
    m_parte = parte;
    Prescricao.close();
    Prescricao.setParam(QStringLiteral("A_NOTAMED"), prescricao);
    Prescricao.open();
    // Lines written without a part are part 1, as the prescription list shows them.
    QString condicao = QStringLiteral("WHERE N2.A_NOTAMED = :A_NOTAMED");
    // With part 1, lines whose PARCELA is 1 or null are taken; with part 2, only those with 2,
    // because the second test also compares the parameter itself with 1.
    if (parte)
        condicao += QStringLiteral(" AND (N2.PARCELA = :PARCELA OR (N2.PARCELA IS NULL AND :PARCELA = 1))");
    NotaMed2.close();
    NotaMed2.setSelectSql(QStringLiteral("SELECT N2.SEQUENCIA, N2.MEDICAMENT, N2.A_KITS, COALESCE(N2.QUANTIDADE, 1) AS QUANTIDADE,\n"
                                         "N2.POSOLOGIA, P1.PRESCRICAO, N2.SENECESSARIO, N2.SUSPENSO, N2.PARCELA, N2.NUMEROREF\n"
                                         "FROM NOTAMED2 N2 INNER JOIN PACOTE1 P1 ON P1.PACOTE = N2.A_KITS\n")
                          + condicao + QStringLiteral("\nORDER BY N2.ORDEM, N2.SEQUENCIA"));
    NotaMed2.setParam(QStringLiteral("A_NOTAMED"), prescricao);
    // The SQL contains this parameter only when a part was asked for.
    if (parte)
        NotaMed2.setParam(QStringLiteral("PARCELA"), *parte);
    NotaMed12.close();
    NotaMed12.setSelectSql(QStringLiteral(
        "SELECT APRESENTACAO, ELETROLITO, COALESCE(QUANTIDADE, 1) AS QUANTIDADE, EQUIPO, SUSPENSO, LIVRO, PRESCRICAO,\n"
        "SOLUCAO, OBS, OBS1, QX1, QX2, QX3, QX4, QX5, QX6, QX7, QX8, QX9, QX10, QX11, QX12\n"
        "FROM NOTAMED12\n"
        "WHERE PRESCRICAO = :PRESCRICAO\n"
        "ORDER BY SEQUENCIA"));
    NotaMed12.setParam(QStringLiteral("PRESCRICAO"), prescricao);
}

bool TMostraPrescricao::Mostra()
{
    PainelBotoes = true;
    if (MostraJanela)
        return MostraJanela(*this);
    FormActivate();
    return BitBtn1Click();
}

qint64 TMostraPrescricao::Atendimento() const
{
    if (!Prescricao.active() || Prescricao.isEmpty())
        return 0;
    const Field &f = Prescricao.fieldByName("CODIGOCPS");
    return f.isNull() ? 0 : f.asLargeInt();
}

QVariant TMostraPrescricao::TratamentoPrescricao() const
{
    if (!Prescricao.active() || Prescricao.isEmpty())
        return {};
    return Prescricao.fieldByName("TRATAMENTO").value();
}

void TMostraPrescricao::FormActivate()
{
    for (Dataset *d : {&NotaMed2, &NotaMed12, &Pacote2})
        d->close();
    // Pacote2 takes its A_KITS from NotaMed2's current row, so the master is opened first.
    NotaMed2.open();
    NotaMed12.open();
    Pacote2.open();

    const qint64 atendimento = Atendimento();
    CPS1.close();
    // Cleared before the lookup, so the previous patient's name cannot remain when this
    // prescription has no attendance or no patient row.
    NomePaciente.clear();
    QString plano;
    if (atendimento != 0) {
        CPS1.setParam(QStringLiteral("CODIGOCPS"), atendimento);
        CPS1.open();
        if (!CPS1.isEmpty()) {
            plano = CPS1.fieldByName("CODIGOPLA").asString().trimmed();
            Paciente.close();
            Paciente.setParam(QStringLiteral("W_CODIGOPAC"), CPS1.fieldByName("CODIGOPAC").value());
            Paciente.open();
            if (!Paciente.isEmpty())
                NomePaciente = Paciente.fieldByName("A_NOME").asString().trimmed();
        }
    }

    // Kept after the first non-empty reading; while it is empty it is read again on each
    // activation.
    if (m_saidaComTratamento.isEmpty())
        m_saidaComTratamento = parametro(m_ctx, "SaidaComTratamento");
    TratamentoVisivel = parametro(m_ctx, "habTratamentoPresc") == u"S" || m_saidaComTratamento == u"S";
    Inter2.close();
    if (TratamentoVisivel) {
        Inter2.setParam(QStringLiteral("CODIGOINT"), atendimento);
        Inter2.open();
    }

    // Only plans 3 and 7 look up the bed: the newest INTER4 row by date and hour gives the cost
    // centre, replacing whatever was chosen before. A missing, null or blank value leaves CCusto
    // as it was.
    if (plano == u"3" || plano == u"7") {
        Query q(Prescricao.transaction());
        q.setSql(QStringLiteral("SELECT FIRST 1 L.CCUSTO FROM INTER4 I\n"
                                "INNER JOIN LEITOS L ON (L.LEITO = I.LEITO)\n"
                                "WHERE I.CODIGOINT = :CODIGOINT\n"
                                "ORDER BY I.DATA DESC, I.HORA DESC"));
        q.setParam(QStringLiteral("CODIGOINT"), atendimento);
        q.open();
        if (!q.eof() && !q.field(0).isNull() && !q.field(0).asString().trimmed().isEmpty())
            CCusto = q.field(0).value();
    }
}

// The key must read as a whole number above zero: " 12 " passes as 12, while null, text or 0 gives
// the warning and false.
bool TMostraPrescricao::BitBtn1Click()
{
    bool ok = false;
    const qint64 ccusto = CCusto.isNull() ? 0 : CCusto.toString().trimmed().toLongLong(&ok);
    if (!ok || ccusto <= 0) {
        Prompter::current().warning(QStringLiteral("É necessário definir o centro de custo da saída."));
        return false;
    }
    return true;
}

void TMostraPrescricao::FechaItens()
{
    Pacote2.close();
    NotaMed2.close();
    NotaMed12.close();
}
