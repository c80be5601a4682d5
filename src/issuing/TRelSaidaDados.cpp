// What the exit note reads besides its own datasets: the patient, bed, requester and treatment
// of the main database, the request's items the exit did not serve, each line's requested
// quantity and description, and the exit receipt's text. Every value that comes from a stored
// row is bound as a parameter.

#include "issuing/TRelSaida.h"

#include "core/FuncoesExtenso.h"
#include "core/FuncoesPrescricao.h"
#include "core/FuncoesTexto.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/FieldType.h"
#include "data/Query.h"

#include <QLocale>
#include <QSet>

#include <cmath>

namespace {

// A null date becomes an empty string, which preparaLinha tests to leave the validity out of the
// description. The year has two digits: 31/12/2025 gives "31/12/25".
QString dataCurta(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDateTime().date().toString(QStringLiteral("dd/MM/yy"));
}

// Rounds to four decimals, halves away from zero: 3.70368 becomes 37036.8, then 37037, then
// 3.7037. Line totals, the printed figures and the total in words all pass through here, so they
// agree with each other.
double quatroCasas(double v)
{
    return std::round(v * 10000.0) / 10000.0;
}

// "12345678" as "12.34.567-8"; a code of another length as stored.
QString mascaraPrincipal(const QString &codigo)
{
    // Only the length after trimming is tested, not whether the characters are digits; a code that
    // is not eight long comes back trimmed but otherwise unchanged.
    const QString c = codigo.trimmed();
    if (c.size() != 8)
        return c;
    return c.left(2) + u'.' + c.mid(2, 2) + u'.' + c.mid(4, 3) + u'-' + c.mid(7);
}

// Up to 15 significant digits without trailing zeros, with a point as the decimal separator
// whatever the locale: 2.50 gives "2.5" and 10 gives "10". FormatoGeral is the one that follows
// the workstation's separator.
QString numero(double v)
{
    return QString::number(v, 'g', 15);
}

} // namespace

// Reads a field of the exit's header row. With the header closed or empty it returns a null
// QVariant instead of touching the dataset, so the callers fall into their "none" branches.
QVariant TRelSaida::s1(const char *campo) const
{
    return Saida1.active() && !Saida1.isEmpty() ? Saida1.fieldByName(QString::fromLatin1(campo)).value() : QVariant();
}

bool TRelSaida::temFatura() const
{
    return m_dados && !m_dados->sgbd().Fatura().path().trimmed().isEmpty();
}

// Null when there is no TDados or no billing database path is set. Callers must test the pointer:
// without it the patient, bed, requester and treatment stay blank.
Transaction *TRelSaida::fatura() const
{
    return temFatura() ? &m_dados->sgbd().TransFatura() : nullptr;
}

// The match is exact, including case, so callers trim the code first, as leCabecalho does. The
// captions hold accented letters and are therefore read as UTF-8, while the codes are plain
// Latin-1.
QString TRelSaida::NomeTipoSaida(const QString &tipo)
{
    static const std::pair<const char *, const char *> tipos[] = {
        {"1", "1-Saida"},           {"2", "2-Emprestimo"},       {"3", "3-Pag. de Emprestimo"},
        {"4", "4-Transferência"},   {"5", "5-Fracionado"},       {"6", "6-Por Perda"},
        {"7", "7-Por Doação"},      {"8", "8-Por Manipulação"},  {"9", "9-Ajuste de Estoque"},
        {"0", "0-Por Perda de Validade"}, {"A", "A-Particular Venda"}, {"B", "B-Consignado"},
        {"C", "C-Troca"},           {"D", "D-Dev. p/ Fornecedor"}, {"E", "E-Transferência Cancelada"},
        {"P", "P-Transf. Entre Projetos"}, {"Q", "Q-Perda por quebra"}, {"S", "S-Abertura Indevida"},
        {"R", "R-Material Danificado"}, {"T", "T-Material Contaminado Acidentalmente"},
        {"U", "U-Não conformidade de Mat/Med"},
    };
    for (const auto &[codigo, nome] : tipos)
        if (tipo == QLatin1String(codigo))
            return QString::fromUtf8(nome);
    return {};
}

QString TRelSaida::FormatoGeral(double valor)
{
    QLocale local;
    local.setNumberOptions(QLocale::OmitGroupSeparator);
    // Four decimals are always written first, so the loop below strips zeros only after the
    // separator and stops there: 100 goes from "100,0000" to "100," and then "100", keeping its
    // own zeros; 12.5 ends as "12,5".
    QString t = local.toString(quatroCasas(valor), 'f', 4);
    const QString sep = local.decimalPoint();
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(sep))
        t.chop(sep.size());
    // A tiny negative such as -0.00001 rounds to negative zero and can come out as "-0"; it is
    // printed as plain "0".
    return t == QStringLiteral("-0") ? QStringLiteral("0") : t;
}

QString TRelSaida::TextoRecibo(const QString &itens, double total, const QString &centroCusto, const QDate &data)
{
    static const char *const meses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                        "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    // The text is assembled first and the placeholders are filled afterwards; %centrocusto% occurs
    // twice and one replace fills both. The total line is given width 83, the sum of the widths
    // preparaLinha uses for an item: 3 for the arrow, then 40 and 40.
    QString t = QStringLiteral("Declaro ter recebido da organização fornecedora os itens relacionados abaixo, "
                               "destinados ao uso dos integrantes de %centrocusto%.")
                + QStringLiteral("\n\n") + itens + QStringLiteral("\n\n")
                + CompletaEsquerda(QStringLiteral("Total: R$ ") + FormatoGeral(total), 83) + QStringLiteral("\n\n")
                + QStringLiteral("Autorizo debitar o valor acima (%valor%), no repasse da %centrocusto% relativo ao "
                                 "mês de %mes%/%ano%.");
    t.replace(QStringLiteral("%centrocusto%"), centroCusto);
    // The total is rounded to the same four decimals as the figure above it, so the amount in
    // words matches the amount in digits.
    t.replace(QStringLiteral("%valor%"),
              ValorPorExtenso(QStringLiteral("REAL "), QStringLiteral("REAIS "), Decimal::fromDouble(quatroCasas(total))));
    // month() runs from 1 to 12, hence the minus one: March reads meses[2]. An invalid date has
    // month 0 and would index before the array, so month and year are left blank instead.
    t.replace(QStringLiteral("%mes%"), data.isValid() ? QString::fromUtf8(meses[data.month() - 1]) : QString());
    t.replace(QStringLiteral("%ano%"), data.isValid() ? QString::number(data.year()) : QString());
    return t;
}

bool TRelSaida::TemRecibo(const TDados &dados)
{
    QString perfil;
    LeParametroEmpresa(dados.contexto(), QStringLiteral("PerfilReciboSaida"), perfil);
    // Compared without regard to case or surrounding blanks. The empty test comes first because an
    // unset parameter would otherwise match a company whose profile is also blank.
    return !perfil.trimmed().isEmpty() && perfil.trimmed().toUpper() == dados.wPerfilEmpresa.trimmed().toUpper();
}

void TRelSaida::leCabecalho()
{
    // The object is kept between prints and most of these texts are filled only under a condition,
    // so they are emptied first; otherwise an exit without a patient would show the previous
    // exit's.
    m_nomeEstoque.clear();
    m_solicitante.clear();
    m_paciente.clear();
    m_convenio.clear();
    m_medico.clear();
    m_principal.clear();
    m_admissao.clear();
    m_horaAdmissao.clear();
    m_alta.clear();
    m_horaAlta.clear();
    m_tratamento.clear();
    m_leito.clear();
    m_rastroManual = false;
    m_codPublico = false;
    if (m_dados) {
        Dataset &empresa = m_dados->Empresas();
        if (!empresa.active())
            empresa.open();
        // Makes preparaLinha put CODPUBLICO before the product name. It stays false without a
        // TDados or a company row.
        m_codPublico = !empresa.isEmpty() && empresa.fieldByName("TIPOEMPRESA").asString().trimmed() == u'4';
    }
    {
        Query q(m_zelva);
        q.setSql(QStringLiteral("SELECT A_NOME, RASTROMANUAL FROM ESTOQUE WHERE ESTOQUE = :E"));
        q.setParam(QStringLiteral("E"), InteiroDoTexto(Convert::toString(s1("STOK"))));
        q.open();
        if (!q.eof()) {
            m_nomeEstoque = Convert::toString(q.value(QStringLiteral("A_NOME"))).trimmed().left(50);
            // Turns on the lot and validity suffix that preparaLinha adds at the end of the
            // description.
            m_rastroManual = Convert::toString(q.value(QStringLiteral("RASTROMANUAL"))).trimmed() == u'S';
        }
    }
    m_observacao = Convert::toString(s1("OBSERVACAO")).trimmed();
    m_tipoSaida = NomeTipoSaida(Convert::toString(s1("TIPOSAIDA")).trimmed());

    // pedido is already 0 for a prescription exit, so the label below reads PEDIDO directly for
    // the part. PRESCRICAO 120 with PEDIDO 2 prints "Presc.:120/2"; no prescription and PEDIDO 55
    // prints "Pedido:55".
    const qint64 pedido = pedidoDaSaida();
    const qint64 prescricao = Convert::toInt64(s1("PRESCRICAO"));
    const qint64 atendimento = Convert::toInt64(s1("CODIGOINT"));
    Transaction *f = fatura();

    // The requester: whoever wrote the prescription, else the request's requesting user.
    if (prescricao != 0 || pedido != 0) {
        if (f) {
            Query q(*f);
            if (prescricao != 0) {
                q.setSql(QStringLiteral("SELECT U.A_NOME FROM NOTAMED N INNER JOIN USUARIOS U ON (U.CODIGO=N.USER1)\n"
                                        "WHERE N.A_NOTAMED = :N"));
                q.setParam(QStringLiteral("N"), prescricao);
            } else {
                // The request is read through the report's own transaction and the user names
                // through the billing one, so this takes two queries where the prescription branch
                // can use a join.
                Query pv(m_zelva);
                pv.setSql(QStringLiteral("SELECT A_CODIGO1 FROM PV1 WHERE NUMERO = :N"));
                pv.setParam(QStringLiteral("N"), pedido);
                q.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :U"));
                q.setParam(QStringLiteral("U"), Convert::toInt64(pv.singleValue()));
            }
            m_solicitante = Convert::toString(q.singleValue()).trimmed();
        }
    }
    // A prescription exit names its prescription and the part it served (kept in PEDIDO), which is
    // no request's number.
    m_rotuloPedido = prescricao != 0 ? QStringLiteral("Presc.:") + QString::number(prescricao) + u'/'
                                           + QString::number(Convert::toInt64(s1("PEDIDO")))
                     : pedido != 0   ? QStringLiteral("Pedido:") + QString::number(pedido)
                                     : QString();

    // The exit's moment is kept in two fields: only the date part of DATA and only the time part
    // of HORA are used, here and when the bed is looked up.
    const QDate data = s1("DATA").toDateTime().date();
    const QTime hora = s1("HORA").toDateTime().time();
    if (atendimento != 0 && f) {
        Query q(*f);
        // The agreement and the doctor are left joins, so an attendance lacking either still
        // prints its patient. The patient is an inner join: without that row nothing is found and
        // the whole block stays blank.
        q.setSql(QStringLiteral(
            "SELECT P.A_NOME, C.A_NOME AS CONVENIO, CPS1.A_DATAFAT, CPS1.A_HORA, CPS1.DATASAIDA, CPS1.HORASAIDA,\n"
            "CPS1.PRINCIPAL, M.A_NOME AS MEDICO\n"
            "FROM CPS1 INNER JOIN PACIENTE P ON (P.CODIGOPAC = CPS1.CODIGOPAC)\n"
            "LEFT JOIN CONVENIO C ON (C.CONVENIO = CPS1.CONVENIO)\n"
            "LEFT JOIN MEDICOS M ON (M.A_MEDICOS = CPS1.MEDRESP)\n"
            "WHERE CPS1.CODIGOCPS = :A"));
        q.setParam(QStringLiteral("A"), atendimento);
        q.open();
        if (!q.eof()) {
            const auto txt = [&q](const char *c) { return Convert::toString(q.value(QLatin1String(c))).trimmed(); };
            const auto dia = [&q](const char *c) {
                const QVariant v = q.value(QLatin1String(c));
                return v.isNull() ? QString() : v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
            };
            const auto hh = [&q](const char *c) {
                const QVariant v = q.value(QLatin1String(c));
                return v.isNull() ? QString() : v.toDateTime().time().toString(QStringLiteral("hh:mm"));
            };
            m_paciente = txt("A_NOME");
            m_convenio = txt("CONVENIO");
            m_medico = txt("MEDICO");
            m_principal = mascaraPrincipal(txt("PRINCIPAL"));
            m_admissao = dia("A_DATAFAT");
            m_horaAdmissao = hh("A_HORA");
            m_alta = dia("DATASAIDA");
            m_horaAlta = hh("HORASAIDA");
        }
        // The treatment is printed only if it is registered for this same attendance; FIRST 1 is
        // enough because only its name is wanted.
        const qint64 tratamento = Convert::toInt64(s1("TRATAMENTO"));
        if (tratamento != 0) {
            Query t(*f);
            t.setSql(QStringLiteral("SELECT FIRST 1 T.NOME FROM INTER2 I INNER JOIN TRATAMENTO T ON (T.TRATAMENTO = I.TRATAMENTO)\n"
                                    "WHERE I.CODIGOINT = :A AND I.TRATAMENTO = :T"));
            t.setParam(QStringLiteral("A"), atendimento);
            t.setParam(QStringLiteral("T"), tratamento);
            m_tratamento = Convert::toString(t.singleValue()).trimmed();
        }
    }

    // Supplier and bed share one place on the note: m_leito holds whichever applies and
    // m_rotuloLeito names it. A supplier wins even when the exit also has an attendance.
    const qint64 fornecedor = Convert::toInt64(s1("CLIFOR"));
    if (fornecedor != 0) {
        m_rotuloLeito = QStringLiteral("Fornecedor........:");
        Query q(m_zelva);
        q.setSql(QStringLiteral("SELECT NOME FROM CADASTRO WHERE FORNECEDOR = :F"));
        q.setParam(QStringLiteral("F"), fornecedor);
        m_leito = Convert::toString(q.singleValue()).trimmed();
    } else {
        m_rotuloLeito = QStringLiteral("Ala/Leito..........:");
        // leitoNaSaida dereferences the billing transaction without testing it, so the check on f
        // must stay here.
        if (atendimento != 0 && f)
            m_leito = leitoNaSaida(atendimento, data, hora);
    }
}

// Example for an exit on the 10th at 14:00, with movements on the 10th at 16:00, the 10th at 09:00
// and the 8th: the 16:00 row is passed over and the 09:00 row stops the search. The query already
// excludes later days, and its descending order is what makes the first match the latest one.
QString TRelSaida::leitoNaSaida(qint64 atendimento, const QDate &data, const QTime &hora)
{
    Query q(*fatura());
    q.setSql(QStringLiteral("SELECT I.DATA, I.HORA, I.LEITO, A.A_NOME AS ALA, L.A_NOME AS NOMELEITO\n"
                            "FROM INTER4 I LEFT JOIN ALAS A ON (A.A_ALA = I.A_ALA) LEFT JOIN LEITOS L ON (L.LEITO = I.LEITO)\n"
                            "WHERE I.CODIGOINT = :A AND I.DATA <= :D\n"
                            "ORDER BY I.DATA DESC, I.HORA DESC, I.DATAFIM DESC, I.HORAFIM DESC"));
    q.setParam(QStringLiteral("A"), atendimento);
    q.setParam(QStringLiteral("D"), data);
    bool achou = false;
    qint64 leito = 0;
    QString ala, nome;
    // From the latest movement back: the first that began before the exit's moment; a movement
    // of the exit's own day after its time is passed over, unless it is the only one left.
    for (q.open(); !q.eof(); q.next()) {
        // The row is stored before it is tested, so when every row is passed over the last one
        // read remains as the answer.
        achou = true;
        leito = Convert::toInt64(q.value(QStringLiteral("LEITO")));
        ala = Convert::toString(q.value(QStringLiteral("ALA"))).trimmed();
        nome = Convert::toString(q.value(QStringLiteral("NOMELEITO"))).trimmed();
        const QDate d = q.value(QStringLiteral("DATA")).toDateTime().date();
        const QTime h = q.value(QStringLiteral("HORA")).toDateTime().time();
        // An earlier day is accepted whatever its hour. On the exit's own day the hour must be
        // valid and strictly earlier, so a movement at exactly the exit's time is passed over.
        if (d != data || (h.isValid() && h < hora))
            break;
    }
    if (!achou || leito == 0)
        return QStringLiteral("Leito de Observação");
    return ala + u',' + nome;
}

// Fills m_quantidadesPedidas, which quantidadePedida reads for every line of a ward request, so it
// must run before the lines are prepared.
void TRelSaida::lePendentes()
{
    m_pendentes.clear();
    m_quantidadesPedidas.clear();
    const qint64 pedido = pedidoDaSaida();
    if (pedido == 0)
        return;
    // Served products are taken from the stored lines even when the condensed ones are printed.
    // One line is enough to count a product as served, whatever its lot or quantity, so a partly
    // issued item is not pending.
    QSet<qint64> servidos;
    for (Saida2.first(); !Saida2.eof(); Saida2.next())
        servidos.insert(Convert::toInt64(Saida2.fieldByName("CODIGOMM").value()));
    // The loop leaves the dataset past its last row; this returns it to the first one.
    Saida2.first();
    QString lista;
    if (m_dados)
        LeParametroEmpresa(m_dados->contexto(), QStringLiteral("ListaPendenteSaida"), lista);
    // The memo list is on unless the parameter is "N" in either case; an empty value keeps it on.
    const bool naMemo = lista.trimmed().toUpper() != u'N';

    Query q(m_zelva);
    q.setSql(QStringLiteral("SELECT PV2.CODIGO, P.A_NOME, PV2.QUANTIDADE FROM PV2\n"
                            "INNER JOIN PRODUTOS P ON (P.NUMERO = PV2.CODIGO)\n"
                            "WHERE PV2.NUMERO = :N ORDER BY PV2.SEQUENCIA"));
    q.setParam(QStringLiteral("N"), pedido);
    QStringList memo;
    for (q.open(); !q.eof(); q.next()) {
        const qint64 codigo = Convert::toInt64(q.value(QStringLiteral("CODIGO")));
        // Each line prints what the request asked of its product: the product's first item, in
        // the request's order (read here once instead of once per line).
        if (!m_quantidadesPedidas.contains(codigo))
            m_quantidadesPedidas.insert(codigo, numero(Convert::toDouble(q.value(QStringLiteral("QUANTIDADE")))));
        // This skip must come after the quantity is recorded above, because served products are
        // the ones whose lines look it up.
        if (servidos.contains(codigo))
            continue;
        const QString nome = Convert::toString(q.value(QStringLiteral("A_NOME"))).trimmed();
        const QString quantidade = numero(Convert::toDouble(q.value(QStringLiteral("QUANTIDADE"))));
        if (naMemo)
            memo << QString::number(codigo) + u'-' + nome + QStringLiteral(", quant. ") + quantidade;
        // The table lists them only beside issued lines (an exit without lines has nothing to
        // compare with).
        if (!servidos.isEmpty())
            m_pendentes << QStringLiteral("0") + CompletaEsquerda(QString::number(codigo), 12)
                               + CompletaDireita(u' ' + nome, 50) + CompletaEsquerda(quantidade, 12)
                               + QStringLiteral("              0");
    }
    m_obs = memo.join(u'\n');
}

qint64 TRelSaida::pedidoDaSaida() const
{
    // An exit made from a prescription (or its dose schedule) keeps the part or the hour in
    // PEDIDO: reading it as a ward request would print another request's items.
    if (Convert::toInt64(s1("PRESCRICAO")) != 0)
        return 0;
    return Convert::toInt64(s1("PEDIDO"));
}

// A ward request answers from the map, and a product it did not ask for gives "0". A prescription
// is computed from its kits. An exit with neither, or without the billing database, gives "0".
QString TRelSaida::quantidadePedida(qint64 produto)
{
    const qint64 pedido = pedidoDaSaida();
    if (pedido != 0)
        return m_quantidadesPedidas.value(produto, QStringLiteral("0"));
    const qint64 prescricao = Convert::toInt64(s1("PRESCRICAO"));
    Transaction *f = fatura();
    if (prescricao == 0 || !f)
        return QStringLiteral("0");
    Query q(*f);
    // Units per kit times kits prescribed, a null kit count taken as 1, and then times the doses
    // per day: 2 units in each of 3 kits at 4 doses a day gives 2 * 3 * 4 = 24.
    q.setSql(QStringLiteral("SELECT M2.POSOLOGIA, SUM(P2.QUANTIDADE*COALESCE(M2.QUANTIDADE,1)) AS QUANTIDADE\n"
                            "FROM NOTAMED2 M2\n"
                            "INNER JOIN PACOTE2 P2 ON (P2.PACOTE=M2.A_KITS)\n"
                            "WHERE M2.A_NOTAMED = :N AND P2.CODIGO = :C\n"
                            "GROUP BY M2.POSOLOGIA"));
    q.setParam(QStringLiteral("N"), prescricao);
    q.setParam(QStringLiteral("C"), produto);
    q.open();
    if (q.eof())
        return QStringLiteral("0");
    const double doses = Convert::toDouble(q.value(QStringLiteral("QUANTIDADE")))
                         * DosesPorDia(Convert::toString(q.value(QStringLiteral("POSOLOGIA"))));
    return QString::number(qRound64(doses));
}

// Call it once for each printed row: it advances the line number and, on a receipt, adds to wValor
// and wMemoProdVenda, so a second call on the same row would count it twice.
void TRelSaida::preparaLinha()
{
    // Both datasets must offer the same field names for what is read here; only the receipt's
    // value fields differ between them.
    const Dataset &l = linhasEmUso();
    const auto txt = [&l](const char *c) { return l.fieldByName(QLatin1String(c)).asString().trimmed(); };
    ++m_numero;
    const qint64 produto = Convert::toInt64(l.fieldByName("CODIGOMM").value());
    m_pedidoLinha = quantidadePedida(produto);
    const double quantidade = Convert::toDouble(l.fieldByName("QUANTIDADE").value());
    m_saidaLinha = numero(quantidade);

    const QString nome = txt("A_NOME");
    // The description grows in a fixed order: name, lot, validity, kit mark, shelf. For example
    // "Gaze, Lt.A1, Val. 31/12/25, (* Item de KIT), Est. 3-Prat. 2". Empty parts are left out with
    // their captions.
    m_descricao = m_codPublico ? txt("CODPUBLICO") + u' ' + nome : nome;
    const QString lote = txt("LOTE");
    const QString validade = dataCurta(l.fieldByName("VALIDADE").value());
    if (!lote.isEmpty())
        m_descricao += QStringLiteral(", Lt.") + lote;
    if (!validade.isEmpty())
        m_descricao += QStringLiteral(", Val. ") + validade;
    m_itemKit = txt("CODIGOBARRA").startsWith(QStringLiteral("KIT"));
    if (m_itemKit)
        m_descricao = m_descricao.trimmed() + QStringLiteral(", (* Item de KIT)");
    const QString estante = txt("ESTANTE");
    if (!estante.isEmpty()) {
        m_descricao = m_descricao.trimmed() + QStringLiteral(", Est. ") + estante;
        // PRATELEIRA is read only when ESTANTE is filled; alone it is not printed.
        const QString prateleira = txt("PRATELEIRA");
        if (!prateleira.isEmpty())
            m_descricao += QStringLiteral("-Prat. ") + prateleira;
    }
    // Needs both values, and repeats them after the captioned ones: the text then ends in "-A1
    // 31/12/25".
    if (m_rastroManual && !lote.isEmpty() && !validade.isEmpty())
        m_descricao = m_descricao.trimmed() + u'-' + lote + u' ' + validade;

    if (!Recibo)
        return;
    double valorado = 0, custo = 0;
    // A condensed row can join lines of different cost, so its unit cost is the average: VALOR 10
    // over QTDVALOR 4 gives 2.5. The receipt then shows QTDVALOR, not QUANTIDADE. The test on
    // valorado avoids dividing by zero.
    if (m_condensado) {
        valorado = Convert::toDouble(l.fieldByName("QTDVALOR").value());
        const double valor = Convert::toDouble(l.fieldByName("VALOR").value());
        custo = valorado > 0 ? valor / valorado : 0;
    } else {
        valorado = quantidade;
        custo = Convert::toDouble(l.fieldByName("CUSTO").value());
    }
    // A line without a positive cost and quantity still prints on the note but does not enter the
    // receipt's text or total.
    if (custo <= 0 || valorado <= 0)
        return;
    // Rounded before it is added, so wValor is the sum of the line totals as printed: 3 * 1.23456
    // = 3.70368 enters as 3.7037.
    const double total = quatroCasas(valorado * custo);
    wValor += total;
    const QString q = numero(valorado);
    // Each entry holds the quantity in digits and in words with the product name, then the sum,
    // such as "R$ 2,5 X 4 = R$ 10" where the separator is a comma. It uses the bare name, without
    // lot, validity or shelf.
    wMemoProdVenda += QStringLiteral("-> ")
                      + CompletaDireita(q + QStringLiteral(" (")
                                            + ValorPorExtenso(QString(), QString(), Decimal::fromDouble(valorado)).trimmed()
                                            + QStringLiteral(") ") + nome,
                                        40)
                      + CompletaEsquerda(QStringLiteral("R$ ") + FormatoGeral(custo) + QStringLiteral(" X ") + q
                                             + QStringLiteral(" = R$ ") + FormatoGeral(total),
                                         40);
}
