/*
 * Lists the scheduled doses of a day, pairs each with the document already made for it, and fills
 * the header and kit rows of a new one. Condicao writes the filter, BotaoConsultaAprazaClick runs
 * it into IPD, and the calculated fields of IPD ask feito, which answers from m_feitos, a cache by
 * prescription that each query empties. Generation goes from DosesParaGerar to PreencheCabecalho
 * and IncluiKits. It works on Selecionadas, which a query clears, so the selection has to be set
 * after the query. The list, the line marks and the wards are read on m_fatura, the documents on
 * m_estoque.
 */
#include "documento/AprazamentoPrescricao.h"

#include "base/ControleDeErro.h"
#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "core/Parametros.h"
#include "data/DbError.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/UnidadeDeTrabalho.h"

#include <QStringList>

#include <memory>

AprazamentoPrescricao::AprazamentoPrescricao(Destino destino, Transaction &fatura, Transaction &estoque, int stok)
    : IPD(fatura), m_destino(destino), m_fatura(fatura), m_estoque(estoque), m_stok(stok)
{
    IPD.setObjectName(QStringLiteral("IPD"));
    IPD.setReadOnly(true);
    IPD.addField(QStringLiteral("DATAHORA")).setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
    IPD.addCalculatedField(QStringLiteral("SAIDA"), FieldType::Integer);
    IPD.addCalculatedField(QStringLiteral("IMPRESSO"), FieldType::String, 1);
    const std::pair<const char *, const char *> titulos[] = {
        {"SENECESSARIO", "SN"}, {"SAIDA", "Saida"}, {"IMPRESSO", "OK"}, {"TIPO", "TIPO"}, {"CODIGOCPS", "Atendimento"},
        {"A_NOME", "Paciente"}, {"DATASAIDA", "Alta em"}, {"HORASAIDA", "Hora Alta"}, {"PRESCRICAO", "Prescrição"},
        {"INDICE", "Id."}, {"DESCRICAO", "Descrição"}, {"DATAHORA", "Data/Hora"}, {"INTERVALO", "Intervalo"},
        {"QUANTIDADE", "Quant."}, {"SUSPENSO", "Suspenso"}};
    // The titles carry accents and are decoded as UTF-8; the field names are plain ASCII.
    for (const auto &[campo, titulo] : titulos)
        IPD.addField(QLatin1String(campo)).setDisplayLabel(QString::fromUtf8(titulo));
    // The rule keeps this, so the object must stay at its address as long as IPD can calculate
    // rows.
    IPD.onCalcFields.addRule([this](Dataset &d) {
        const int hora = d.fieldByName("DATAHORA").asDateTime().time().hour();
        const Feito f = feito(d.fieldByName("PRESCRICAO").asLargeInt(), d.fieldByName("PACOTE").asLargeInt(), hora,
                              d.fieldByName("NUMEROREF").value());
        // Both fields stay null for a dose without a document, so the list shows no number 0 for
        // it.
        d.fieldByName("SAIDA").setValue(f.documento ? QVariant(f.documento) : QVariant());
        d.fieldByName("IMPRESSO").setValue(f.documento ? QVariant(f.impresso) : QVariant());
    });
}

void AprazamentoPrescricao::HorarioTodosClick()
{
    // The tag decides, not the boxes: with tag 0 a click ticks all twelve even if some were ticked
    // by hand, and the next click, with tag 1, clears all.
    const bool marca = HorarioTodosTag == 0;
    Janelas.fill(marca);
    HorarioTodosTag = marca ? 1 : 0;
}

int AprazamentoPrescricao::ConsultaDia(const QDate &dia)
{
    Dia = dia;
    return BotaoConsultaAprazaClick();
}

int AprazamentoPrescricao::HorarioTodosEConsulta()
{
    HorarioTodosClick();
    return BotaoConsultaAprazaClick();
}

QString AprazamentoPrescricao::Condicao(QVariantMap &params) const
{
    QStringList c;
    if (m_destino == Destino::Pedido) {
        // A line any of whose hours was already requested is not offered again.
        QStringList horas;
        for (int h = 0; h < 24; ++h)
            horas << QStringLiteral("(P.HD%1 IS NULL)").arg(h);
        c << u'(' + horas.join(QStringLiteral(" AND ")) + u')';
    }
    // Asked for by both kinds of screen: a row without a time could not fall in a window anyway.
    c << QStringLiteral("(P.DATAHORA IS NOT NULL) AND (P.OK1 IS NOT NULL)");
    // Each window runs from its full hour to just before the next one's, so that a dose at
    // hh:59:30 is in its window.
    QStringList janelas{QStringLiteral("(1=2)")};
    // The list starts with a condition that is never true, so no ticked window gives an empty
    // result and not the whole day, and the OR list is never empty.
    for (int j = 0; j < 12; ++j) {
        if (!Janelas[size_t(j)])
            continue;
        // Window 4 runs from 08:00 to before 10:00. Window 11 starts at 22:00, and addSecs carries
        // its end over to 00:00 of the next day, which a plain QTime could not express.
        const QDateTime inicio(Dia, QTime(2 * j, 0));
        params.insert(QStringLiteral("J%1").arg(j), inicio);
        params.insert(QStringLiteral("F%1").arg(j), inicio.addSecs(2 * 3600));
        janelas << QStringLiteral("(P.DATAHORA >= :J%1 AND P.DATAHORA < :F%1)").arg(j);
    }
    c << u'(' + janelas.join(QStringLiteral(" OR ")) + u')';
    if (!TodasAlas) {
        QStringList alas;
        for (size_t i = 0; i < Alas.size(); ++i) {
            alas << QStringLiteral(":ALA%1").arg(i);
            params.insert(QStringLiteral("ALA%1").arg(i), Alas[i]);
        }
        // Keeps the IN list valid SQL when no ward is chosen; with Alas empty the condition is IN
        // (0).
        alas << QStringLiteral("0");
        // The ward is the one of the attendance's latest INTER4 row, the same row the query joins
        // for ALA. An attendance without such a row gives null here, so it is listed only when
        // TodasAlas is set.
        c << QStringLiteral("(SELECT FIRST 1 A_ALA FROM INTER4 WHERE CODIGOINT = P.CODIGOCPS ORDER BY DATA DESC, HORA DESC) IN (")
                 + alas.join(QStringLiteral(", ")) + u')';
    }
    return QStringLiteral("WHERE ") + c.join(QStringLiteral("\nAND "));
}

int AprazamentoPrescricao::BotaoConsultaAprazaClick(const QDate &hoje)
{
    IPD.close();
    // The calculated fields of the new rows must look their documents up again; with the old cache
    // a document made since the last query would not show.
    m_feitos.clear();
    QVariantMap params;
    // The filter names a parameter only for each ticked window and chosen ward, so its parameters
    // differ from query to query and travel in this map until the SQL is set.
    const QString condicao = Condicao(params);
    IPD.setTransaction(m_fatura);
    // The joins are LEFT so that a dose stays in the list when its stay, patient or bed is not
    // found; those columns are then null.
    IPD.setSelectSql(QStringLiteral(
        "SELECT P.*, C.DATASAIDA, C.HORASAIDA, U.A_ALA AS ALA, L.CCUSTO, SUBSTRING(PA.A_NOME FROM 1 FOR 56) AS A_NOME\n"
        "FROM ITENS_PRESCRICAO_FARMACIA(:DATA1, :DATA2) P\n"
        "LEFT JOIN CPS1 C ON C.CODIGOCPS = P.CODIGOCPS\n"
        "LEFT JOIN PACIENTE PA ON PA.CODIGOPAC = C.CODIGOPAC\n"
        "LEFT JOIN INTER4 U ON U.INTER4NO = (SELECT FIRST 1 I.INTER4NO FROM INTER4 I WHERE I.CODIGOINT = P.CODIGOCPS\n"
        "  ORDER BY I.DATA DESC, I.HORA DESC)\n"
        "LEFT JOIN LEITOS L ON L.LEITO = U.LEITO\n"
        "%1\n"
        "ORDER BY P.CODIGOCPS, P.DATAHORA")
                          .arg(condicao));
    // The range follows hoje and not Dia: with hoje on the 10th the procedure gets the 9th and the
    // 11th, and the windows of Dia then narrow what it returns.
    IPD.setParam(QStringLiteral("DATA1"), hoje.addDays(-1));
    IPD.setParam(QStringLiteral("DATA2"), hoje.addDays(1));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        IPD.setParam(it.key(), it.value());
    IPD.open();
    // Row numbers of the former list would point at other doses in the new one.
    Selecionadas.clear();
    return IPD.recordCount();
}

// Reads a prescription's documents once and keeps them, even when there are none. The reference
// points into m_feitos and holds only until that hash is changed, so no other prescription may be
// loaded while it is in use.
AprazamentoPrescricao::Feitos &AprazamentoPrescricao::feitos(qint64 prescricao)
{
    auto it = m_feitos.find(prescricao);
    if (it != m_feitos.end())
        return *it;
    Feitos f;
    Query q(m_estoque);
    // An exit counts only when it was made from this stock; a request counts whatever its stock.
    if (m_destino == Destino::Saida) {
        q.setSql(QStringLiteral("SELECT S3.KIT, S1.PEDIDO, S1.CODSAIDA, S1.IMPRESSO FROM SAIDA3 S3\n"
                                "INNER JOIN SAIDA1 S1 ON S1.CODSAIDA = S3.CODSAIDA\n"
                                "WHERE S1.PRESCRICAO = :P AND S1.STOK = :E ORDER BY S1.CODSAIDA"));
        q.setParam(QStringLiteral("E"), m_stok);
    } else {
        q.setSql(QStringLiteral("SELECT P3.KIT, P1.PEDIDO, P1.NUMERO, P1.IMPRESSO FROM PV3 P3\n"
                                "INNER JOIN PV1 P1 ON P1.NUMERO = P3.NUMERO\n"
                                "WHERE P1.PRESCRICAO = :P ORDER BY P1.NUMERO"));
    }
    q.setParam(QStringLiteral("P"), prescricao);
    for (q.open(); !q.eof(); q.next()) {
        // Without an hour the document was not made for a single dose and has no place in porDose;
        // leInteiros deals with those.
        if (q.value(1).isNull())
            continue;
        // The key is kit and hour: a row of kit 57 in a document whose PEDIDO is 14 becomes {57,
        // 14}, the pair feito looks up for the 14:00 dose.
        const QPair<qint64, int> chave{Convert::toInt64(q.value(0)), int(Convert::toInt64(q.value(1)))};
        // Rows come by ascending number, so when two documents served the same kit and hour the
        // lowest number is kept.
        if (!f.porDose.contains(chave))
            f.porDose.insert(chave, {Convert::toInt64(q.value(2)), Convert::toString(q.value(3)).trimmed()});
    }
    return *m_feitos.insert(prescricao, f);
}

// Fills only f and leaves m_feitos alone, so the reference feito holds stays valid.
void AprazamentoPrescricao::leInteiros(qint64 prescricao, Feitos &f)
{
    f.inteirosLidos = true;
    // Whatever the stock and whichever screen made it: a line dispensed whole is not dispensed
    // again by dose, here or on the other screen.
    Query saidas(m_estoque);
    saidas.setSql(QStringLiteral("SELECT S1.CODSAIDA, S1.IMPRESSO, S3.KIT FROM SAIDA1 S1\n"
                                 "LEFT JOIN SAIDA3 S3 ON S3.CODSAIDA = S1.CODSAIDA\n"
                                 "WHERE S1.PRESCRICAO = :P"));
    saidas.setParam(QStringLiteral("P"), prescricao);
    for (saidas.open(); !saidas.eof(); saidas.next()) {
        const qint64 codsaida = Convert::toInt64(saidas.value(0));
        // An exit comes back once per kit row; inserting it again under the same number only
        // repeats the same values.
        f.saidas.insert(codsaida, {codsaida, Convert::toString(saidas.value(1)).trimmed()});
        // The set is created even for an exit without kit rows, which the LEFT JOIN returns with a
        // null KIT. An empty set means that no dose of a kit was made by it.
        QSet<qint64> &kits = f.kitsDaSaida[codsaida];
        if (!saidas.value(2).isNull())
            kits.insert(Convert::toInt64(saidas.value(2)));
    }
    saidas.close();
    // A request made from the schedule names the dose's hour in PEDIDO; one made from the
    // whole prescription names none.
    Query pedidos(m_estoque);
    pedidos.setSql(QStringLiteral("SELECT NUMERO, IMPRESSO FROM PV1 WHERE PRESCRICAO = :P AND PEDIDO IS NULL"));
    pedidos.setParam(QStringLiteral("P"), prescricao);
    for (pedidos.open(); !pedidos.eof(); pedidos.next()) {
        const qint64 numero = Convert::toInt64(pedidos.value(0));
        f.pedidos.insert(numero, {numero, Convert::toString(pedidos.value(1)).trimmed()});
    }
}

// Finds a dose's document in two steps: first the one made for its kit and hour, then the one
// named by the mark on its prescription line. An empty Feito, with documento 0, means none.
AprazamentoPrescricao::Feito AprazamentoPrescricao::feito(qint64 prescricao, qint64 pacote, int hora, const QVariant &marca)
{
    if (prescricao == 0)
        return {};
    Feitos &f = feitos(prescricao);
    if (const auto dose = f.porDose.constFind({pacote, hora}); dose != f.porDose.cend())
        return *dose;
    // The line's mark names the document that dispensed it: 0 is only its printed sheet, -1 a
    // discharge. An exit holding a kit row of the line's kit made one of its doses, not all.
    const qint64 m = Convert::toInt64(marca);
    if (m <= 0)
        return {};
    // Read only when a marked line needs it, which spares two queries for prescriptions without
    // marks.
    if (!f.inteirosLidos)
        leInteiros(prescricao, f);
    // With mark 900 on a line of kit 57: if exit 900 has a row of kit 57 it served one dose, and
    // the other hours stay free; if it has none, it served the whole line and counts for every
    // hour.
    const bool saida = f.saidas.contains(m) && !f.kitsDaSaida.value(m).contains(pacote);
    const bool pedido = f.pedidos.contains(m);
    // A number that is both an exit's and a request's is read as the screen's own document.
    if (saida && (!pedido || m_destino == Destino::Saida))
        return f.saidas.value(m);
    if (pedido)
        return f.pedidos.value(m);
    return {};
}

// An empty Dose, with atendimento 0, stands for a row outside the list; callers test that field.
AprazamentoPrescricao::Dose AprazamentoPrescricao::DoseDaLinha(int recNo)
{
    Dose d;
    if (!IPD.active() || recNo < 1 || recNo > IPD.rowCount())
        return d;
    const int linha = recNo - 1;
    // Reads by row index, so the focused record need not move while the selected rows are gone
    // through.
    const auto v = [&](const char *campo) { return IPD.valueAt(linha, IPD.fieldByName(QLatin1String(campo))); };
    d.indice = Convert::toInt64(v("INDICE"));
    d.atendimento = Convert::toInt64(v("CODIGOCPS"));
    d.prescricao = Convert::toInt64(v("PRESCRICAO"));
    d.pacote = Convert::toInt64(v("PACOTE"));
    d.quantidade = int(Convert::toInt64(v("QUANTIDADE")));
    d.dataHora = v("DATAHORA").toDateTime();
    d.suspenso = Convert::toString(v("SUSPENSO")).trimmed();
    d.seNecessario = Convert::toString(v("SENECESSARIO")).trimmed();
    // A filled discharge date alone marks the dose as discharged; the hour is not looked at.
    d.alta = !v("DATASAIDA").isNull();
    d.ccusto = v("CCUSTO");
    d.numeroRef = v("NUMEROREF");
    return d;
}

AprazamentoPrescricao::Dose AprazamentoPrescricao::DoseAtual()
{
    return IPD.active() && !IPD.isEmpty() ? DoseDaLinha(IPD.recNo()) : Dose{};
}

// Rows outside the list are dropped: as empty doses their attendance 0 would make RecusaGeracao
// report a mix of patients.
std::vector<AprazamentoPrescricao::Dose> AprazamentoPrescricao::DosesSelecionadas()
{
    std::vector<Dose> v;
    for (int r : Selecionadas)
        if (r >= 1 && r <= IPD.rowCount())
            v.push_back(DoseDaLinha(r));
    return v;
}

qint64 AprazamentoPrescricao::DocumentoDaDose(const Dose &d)
{
    // Read again: another workstation may have made it, or dispensed the line, since the list
    // was read.
    m_feitos.remove(d.prescricao);
    // The mark is read from the line itself, because d.numeroRef is as old as the list.
    Query marca(m_fatura);
    marca.setSql(QStringLiteral("SELECT NUMEROREF FROM NOTAMED2 WHERE SEQUENCIA = :S"));
    marca.setParam(QStringLiteral("S"), d.indice);
    return feito(d.prescricao, d.pacote, d.hora(), marca.singleValue()).documento;
}

// Has three answers: nullopt lets the doses through, an empty string means no dose is focused and
// there is nothing to tell, and any other text is the reason to show.
std::optional<QString> AprazamentoPrescricao::RecusaGeracao()
{
    const Dose foco = DoseAtual();
    if (foco.atendimento == 0)
        return QString();
    // The focused dose is checked even when it is not selected, since the header is made from it.
    // When it is selected too, it is merely checked twice.
    std::vector<Dose> doses{foco};
    for (const Dose &d : DosesSelecionadas())
        doses.push_back(d);
    // Runs over all doses before the loop below, so a mix of patients is refused without a
    // database read.
    for (const Dose &d : doses)
        if (d.atendimento != foco.atendimento)
            return QStringLiteral("As doses selecionadas são de mais de um atendimento. Selecione as doses de um paciente por vez.");
    for (const Dose &d : doses) {
        // The two tests on values already in memory come before the one that queries the database
        // for each dose.
        if (d.suspenso == u"S")
            return QStringLiteral("Item da prescrição SUSPENSO pelo profissional. impossível dispensar");
        if (d.alta)
            return QStringLiteral("Paciente se encontra com data de Alta. Impossível dispensar");
        if (DocumentoDaDose(d) != 0)
            return QStringLiteral("Item já dispensado. Impossível dispensar novamente");
    }
    return std::nullopt;
}

std::optional<AprazamentoPrescricao::Geracao> AprazamentoPrescricao::DosesParaGerar()
{
    Geracao g{DoseAtual(), {}};
    if (g.foco.atendimento == 0)
        return std::nullopt;
    // Every selected dose is checked, and one document holds one patient's doses only.
    if (const auto recusa = RecusaGeracao()) {
        if (!recusa->isEmpty())
            Prompter::current().information(*recusa);
        return std::nullopt;
    }
    // Holds the selected rows only: the focused dose is among them just when it is selected too,
    // and with no selection the vector is empty.
    g.doses = DosesSelecionadas();
    return g;
}

// Only sets fields; putting the header in edit and posting it are the caller's part.
void AprazamentoPrescricao::PreencheCabecalho(Dataset &cabecalho, const Dose &foco, const ContextoSistema &ctx)
{
    cabecalho.fieldByName("CCUSTO").setValue(CentroCustoDoDocumento(foco, ctx));
    cabecalho.fieldByName("CODIGOINT").setValue(foco.atendimento);
    cabecalho.fieldByName("PRESCRICAO").setValue(foco.prescricao);
    // This closes the circle with feitos: a header made from a 14:00 dose gets 14 here, and its
    // kit rows are later found under hour 14.
    cabecalho.fieldByName("PEDIDO").setValue(foco.hora());
    const QVariant tratamento = TratamentoDaPrescricao(foco.prescricao);
    // Without a treatment the field is not touched, so a value already in the header stays.
    if (!tratamento.isNull())
        cabecalho.fieldByName("TRATAMENTO").setValue(tratamento);
}

void AprazamentoPrescricao::IncluiKits(Dataset &kits, const std::vector<Dose> &doses,
                                       const std::function<void(const Dose &, bool incluida)> &feita,
                                       const std::function<void(const Dose &)> &marca,
                                       std::initializer_list<Transaction *> outras)
{
    if (!kits.active())
        kits.open();
    // Leaves the dataset out of insert state, so that the next dose can start its own row.
    const auto desfaz = [&kits] {
        if (kits.isEditing())
            kits.cancel();
    };
    for (const Dose &d : doses) {
        bool incluida = false;
        // Each dose has its own attempt: of three doses with the second refused, the first and
        // third go in, and feita hears true, false, true. On an exception the units of work are
        // destroyed unconfirmed before the handler runs.
        try {
            UnidadeDeTrabalho linha(kits.transaction());
            std::vector<std::unique_ptr<UnidadeDeTrabalho>> demais;
            // The other transactions are needed only for the mark; without marca no unit of work
            // is opened on them.
            if (marca) {
                for (Transaction *t : outras)
                    demais.push_back(std::make_unique<UnidadeDeTrabalho>(*t));
                marca(d);
            }
            kits.append();
            kits.fieldByName("KIT").setValue(d.pacote);
            kits.fieldByName("QUANTIDADE").setValue(d.quantidade);
            kits.post();
            linha.confirma();
            for (auto &u : demais)
                u->confirma();
            // Set only once every unit is confirmed, so feita never hears true for a row whose
            // mark failed.
            incluida = true;
        } catch (const SilentAbort &) {
            // The reason was already told when this was thrown, so nothing is reported here.
            desfaz();
        } catch (const DbError &e) {
            desfaz();
            ControleDeErroException(std::make_exception_ptr(e));
        } catch (const DataError &e) {
            desfaz();
            ControleDeErroException(std::make_exception_ptr(e));
        }
        // Called outside the try: an exception from feita goes to the caller and ends the loop
        // before the remaining doses.
        if (feita)
            feita(d, incluida);
    }
}

bool AprazamentoPrescricao::LevaSolucoes(const Dataset &prescricoes, QAnyStringView campoParte)
{
    if (!prescricoes.active() || prescricoes.isEmpty())
        return true;
    const Field &parte = prescricoes.fieldByName(campoParte);
    // A null part counts as the first: null and 1 give true, 2 gives false.
    return parte.isNull() || parte.asInteger() == 1;
}

int AprazamentoPrescricao::IconeImpresso(const QString &impresso)
{
    return impresso.trimmed() == u"S" ? 0 : 1;
}

std::vector<std::pair<int, QString>> AprazamentoPrescricao::Alas1()
{
    std::vector<std::pair<int, QString>> v;
    Query q(m_fatura);
    // The null test is needed because in SQL NULL <> 'N' is not true, and wards with no ATIVO
    // value would be lost.
    q.setSql(QStringLiteral("SELECT A_ALA, A_NOME FROM ALAS WHERE ATIVO IS NULL OR ATIVO <> 'N' ORDER BY A_ALA"));
    for (q.open(); !q.eof(); q.next())
        v.emplace_back(int(Convert::toInt64(q.value(0))), Convert::toString(q.value(1)).trimmed());
    return v;
}

QVariant AprazamentoPrescricao::CentroCustoDoDocumento(const Dose &d, const ContextoSistema &ctx)
{
    // A cost centre of 0 counts as none and falls through to the company parameter.
    if (!d.ccusto.isNull() && Convert::toInt64(d.ccusto) != 0)
        return d.ccusto;
    QString v;
    LeParametroEmpresa(ctx, QStringLiteral("CentroCustroSaidaApraz"), v);
    v = v.trimmed();
    // The empty text is caught first, because toLongLong would turn it into 0 and not into null.
    return v.isEmpty() ? QVariant() : QVariant(v.toLongLong());
}

QVariant AprazamentoPrescricao::TratamentoDaPrescricao(qint64 prescricao)
{
    Query q(m_fatura);
    q.setSql(QStringLiteral("SELECT TRATAMENTO FROM NOTAMED WHERE A_NOTAMED = :P"));
    q.setParam(QStringLiteral("P"), prescricao);
    const QVariant t = q.singleValue();
    // Turns 0 into null, so that callers have a single test for no treatment.
    return Convert::toInt64(t) != 0 ? t : QVariant();
}
