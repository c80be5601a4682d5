/*
 * Prints kits with their items grouped by kit and then by plan, from rows built in memory. The
 * constructor lays out the columns, groups and total once; Prepara() stores the filter options and
 * adapts the heading and the value elements to them. When printing starts, beforePrint calls
 * leItens(), which runs one query for the kits, one for the items of each kit and one for plan
 * prices, and fills m_itens. afterPrint empties it again, so Prepara() has to come before the
 * layout.
 */
#include "registers/TRelPacoteGeral.h"

#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "report/PrintContext.h"
#include "reportkit/RelatorioTabular.h"

namespace {

QString sn(bool b)
{
    return b ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace

// The field names given to m_itens fix the order of the values in each row: leItens() adds them by
// position, so a field added or moved here has to change there too.
TRelPacoteGeral::TRelPacoteGeral(TDados &dados)
    : m_dados(dados),
      m_itens({QStringLiteral("PACOTE"), QStringLiteral("NOMEPACOTE"), QStringLiteral("CONVENIO"),
               QStringLiteral("CONVCODIGO"), QStringLiteral("CONVNOME"), QStringLiteral("CODIGO"),
               QStringLiteral("DESCRICAO"), QStringLiteral("TIPO"), QStringLiteral("QTDE"), QStringLiteral("VALOR"),
               QStringLiteral("AUXILIAR"), QStringLiteral("ANESTESIA"), QStringLiteral("LAB")}),
      m_mobilia(*this, &dados)
{
    page.orientation = PageOrientation::Landscape;
    // Width in millimetres that the columns fill: the last one starts at 259 and is 18 wide,
    // ending at 277.
    const double largura = 277;
    ReportBand &titulo = m_mobilia.Titulo(QStringLiteral("Lista Pacote por Convênio"), MobiliaRelatorio::LinhaData::Nenhuma);
    // Created empty and named so that Prepara() can find it and write the chosen options into it.
    titulo.child(6).label(QString(), {0, 1, largura, 4}).named(QStringLiteral("w_Opcoes"));

    // Common shape of the three money columns: right aligned, with two decimals.
    const auto valor = [](const char *titulo, const char *campo, double x, double largura) {
        return ColunaTabular{.titulo = QString::fromUtf8(titulo), .campo = QLatin1String(campo), .x = x,
                             .largura = largura, .alinhamento = Qt::AlignRight, .formato = QStringLiteral("#,##0.00")};
    };
    RelatorioTabular t;
    // The heading is 45 wide because it spans two columns: the plan code (0 to 10) and the
    // untitled plan name (11 to 45).
    t.colunas = {{.titulo = QStringLiteral("Convênio"), .campo = QStringLiteral("CONVCODIGO"), .x = 0, .largura = 10,
                  .larguraTitulo = 45},
                 {.campo = QStringLiteral("CONVNOME"), .x = 11, .largura = 34},
                 {.titulo = QStringLiteral("Código"), .campo = QStringLiteral("CODIGO"), .x = 46, .largura = 20},
                 {.titulo = QStringLiteral("Procedimento/Serv./MatMed"), .campo = QStringLiteral("DESCRICAO"), .x = 67,
                  .largura = 90},
                 {.titulo = QStringLiteral("Tipo"), .campo = QStringLiteral("TIPO"), .x = 158, .largura = 22},
                 {.titulo = QStringLiteral("Qt"), .campo = QStringLiteral("QTDE"), .x = 181, .largura = 12,
                  .alinhamento = Qt::AlignRight},
                 valor("Total", "VALOR", 194, 22),
                 valor("Auxliar", "AUXILIAR", 217, 20),
                 valor("Anestesia", "ANESTESIA", 238, 20),
                 {.titulo = QStringLiteral("MNM"), .campo = QStringLiteral("LAB"), .x = 259, .largura = 18}};
    // Index 6 is the "Total" column, counted from zero. Prepara() looks up both names to show or
    // hide it, so a column inserted before it has to move this index.
    t.colunas[6].nome = QStringLiteral("w_Valor");
    t.colunas[6].nomeTitulo = QStringLiteral("w_TituloTotal");
    t.fonte = &m_itens;
    t.yLinha = 0.5;
    // The outer group is the kit, the inner one the plan. The plan group follows CONVENIO, which
    // is filled on each row, and not CONVCODIGO, which is blank after the plan's first item and
    // would break the group there.
    t.grupos = {{.campo = QStringLiteral("PACOTE"),
                 .cabecalho = {7,
                               {},
                               {},
                               {{.texto = QStringLiteral("Pacote:"), .rect = Milimetros::r(0, 2, 16), .negrito = true},
                                {.campo = QStringLiteral("PACOTE"), .rect = Milimetros::r(16, 2, 16), .negrito = true},
                                {.campo = QStringLiteral("NOMEPACOTE"), .rect = Milimetros::r(33, 2, 150), .negrito = true}}}},
                {.campo = QStringLiteral("CONVENIO"),
                 .rodape = {6,
                            QStringLiteral("TotalPlano"),
                            {},
                            {{.texto = QStringLiteral("Total Pacote:"), .rect = Milimetros::r(160, 1, 33),
                              .alinhamento = Qt::AlignRight, .negrito = true}}}}};
    t.rodape = QStringLiteral("RelPacoteGeral");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    // The plan's total in reais, unlike the rows.
    bandas.grupos.at(1)
        ->footer()
        .sum(QStringLiteral("VALOR"), {194, 1, 22, 4})
        .format(QStringLiteral("R$ #,##0.00"))
        .bold()
        .alignRight();
    m_mobilia.Zebrado(bandas.dados->band(), MobiliaRelatorio::CorZebrado::CorRelatorio1);

    // Rows are read at print time, after Prepara() has set the options, and dropped afterwards so
    // that none stay in memory between outputs.
    beforePrint = [this](Report &) { leItens(); };
    afterPrint = [this](Report &) { m_itens.clear(); };
}

// Keeps a copy of the options for leItens() and applies them to the layout. The elements persist
// between outputs, so visibility is set both ways: a run without values hides the total, and the
// next one with values shows it again.
void TRelPacoteGeral::Prepara(const OpcoesPacotes &opcoes)
{
    m_opcoes = opcoes;
    element(QStringLiteral("w_Opcoes"))->text =
        QStringLiteral("Listar Procedimentos? %1    Listar Mat/Med? %2    Relatório c/ Valor? %3    Convênio: %4")
            .arg(sn(opcoes.procedimentos), sn(opcoes.matMed), sn(opcoes.valor),
                 opcoes.convenio ? QString::number(*opcoes.convenio) : QStringLiteral("Todos os Convênios"));
    element(QStringLiteral("w_Valor"))->visible = opcoes.valor;
    element(QStringLiteral("w_TituloTotal"))->visible = opcoes.valor;
    // Group 1 is the plan group; its footer holds the total, which goes away together with the
    // values.
    detail().groups().at(1)->footer().visible = opcoes.valor;
}

// Rebuilds m_itens from the database. The outer loop walks the kits by name and the inner one the
// items of each kit, settling the price of materials before the row is added.
void TRelPacoteGeral::leItens()
{
    m_itens.clear();
    Transaction &tr = m_dados.sgbd().TransFatura();

    Query kits(tr);
    // A kit with a null ATIVO counts as active; just the value 'N' leaves it out.
    QString condicao = m_opcoes.todosPacotes
                           ? QStringLiteral("where ( pacote > 0 ) and ( ( ATIVO <> 'N') OR ( ATIVO IS NULL ) )")
                           : QStringLiteral("where pacote = :pacote and ( ( ATIVO <> 'N') OR ( ATIVO IS NULL ) )");
    if (!m_opcoes.todosGrupos())
        condicao += QStringLiteral(" and grupo = :grupo");
    kits.setSql(QStringLiteral("select pacote, nome FROM PACOTE1\n") + condicao + QStringLiteral("\nORDER BY nome\nASC"));
    // The parameters are set under the same conditions that put their placeholders in the SQL
    // above.
    if (!m_opcoes.todosPacotes)
        kits.setParam(QStringLiteral("pacote"), m_opcoes.pacote);
    if (!m_opcoes.todosGrupos())
        kits.setParam(QStringLiteral("grupo"), m_opcoes.grupo);

    QString itensSql = QStringLiteral(
        "select matmed.a_codamb, pacoteconveniogeral.codigo, pacoteconveniogeral.descricao, pacoteconveniogeral.qtde,"
        " pacoteconveniogeral.tipo, pacoteconveniogeral.valor, pacoteconveniogeral.auxiliar,"
        " pacoteconveniogeral.anestesia, convenio.a_nome, convenio.convenio, matmed.codigomm, pacoteconveniogeral.LAB"
        " from pacoteconveniogeral(:pacote)\n"
        "left join convenio on convenio.convenio = pacoteconveniogeral.convenio\n"
        "left join matmed on (pacoteconveniogeral.codigo=matmed.codigomm)\n");
    // Either branch leaves a where clause open, so the type filters below can simply append "and".
    // With a plan chosen, items that match no plan drop out.
    itensSql += m_opcoes.convenio ? QStringLiteral("where convenio.convenio = :convenio") : QStringLiteral("where 1=1 ");
    if (!m_opcoes.procedimentos)
        itensSql += QStringLiteral(" and tipo <> 'Procedimento'");
    if (!m_opcoes.matMed)
        itensSql += QStringLiteral(" and tipo <> 'Mat/Med'");
    // Sorting by plan name first keeps a plan's items together for the group and its total. The
    // descending type puts "Procedimento" before "Mat/Med".
    itensSql += QStringLiteral("\norder by convenio.a_nome, tipo desc, descricao");
    Query itens(tr);
    itens.setSql(itensSql);

    // Takes the most recent price above zero for a material in a plan. NULLS LAST lets an undated
    // price count just when no dated one exists.
    Query precoPlano(tr);
    precoPlano.setSql(QStringLiteral("SELECT FIRST 1 VALOR FROM MATMEDCONV\n"
                                     "WHERE CONVENIO = :CONVENIO AND CODIGOMM = :CODIGOMM AND VALOR > 0\n"
                                     "ORDER BY DATA DESC NULLS LAST"));

    const Decimal cem(100);
    for (kits.open(); !kits.eof(); kits.next()) {
        const QVariant pacote = kits.value(0);
        const QString nomePacote = kits.value(1).toString();
        // The same query serves each kit, so it is closed before the next kit's number goes in.
        itens.close();
        itens.setParam(QStringLiteral("pacote"), pacote);
        if (m_opcoes.convenio)
            itens.setParam(QStringLiteral("convenio"), *m_opcoes.convenio);
        // Both start afresh for each kit, so the plan is named again on the next kit's first item
        // even when it is the plan that ended the previous kit.
        QVariant planoAnterior;
        bool primeiro = true;
        for (itens.open(); !itens.eof(); itens.next()) {
            // Values are read by position in the select list: 0 is a_codamb, 1 codigo, 4 tipo, 5
            // valor, 8 the plan name, 9 the plan and 11 LAB. A column added in the middle of the
            // select shifts them.
            const QVariant plano = itens.value(9);
            const bool novoPlano = primeiro || plano != planoAnterior;
            primeiro = false;
            planoAnterior = plano;
            const QString tipo = itens.value(4).toString();
            const QString codigo = itens.value(1).toString().trimmed();
            // The value from the procedure stands unless a plan price replaces it below.
            Decimal valor = itens.field(5).asDecimal();
            if (tipo == u"Mat/Med") {
                // Without a code, a plan or a numeric code there is nothing to look up, and the
                // procedure's value is kept; the same happens when the lookup finds no price.
                if (!codigo.isEmpty() && !plano.isNull()) {
                    bool ok = false;
                    const int codigoMM = codigo.toInt(&ok);
                    if (ok) {
                        precoPlano.close();
                        precoPlano.setParam(QStringLiteral("CONVENIO"), plano);
                        precoPlano.setParam(QStringLiteral("CODIGOMM"), codigoMM);
                        precoPlano.open();
                        if (!precoPlano.eof())
                            valor = precoPlano.field(0).asDecimal();
                        precoPlano.close();
                    }
                }
                const QString codAmb = itens.value(0).toString().trimmed();
                // The percentage is added to whichever price was settled above: 200 with a Simpro
                // of 10 becomes 200 + 200 * 10 / 100 = 220. A material of another class, or one
                // not found in matmed, keeps its price.
                if (codAmb == CodAmbSimpro)
                    valor = valor + valor * m_opcoes.simpro / cem;
                else if (codAmb == CodAmbBrasindice)
                    valor = valor + valor * m_opcoes.brasindice / cem;
            }
            // The order follows the field list in the constructor. The plan goes in twice: always
            // for the group, and for display just on its first item.
            m_itens.addRow({pacote, nomePacote, plano, novoPlano ? plano : QVariant(),
                            novoPlano ? itens.value(8) : QVariant(), codigo, itens.value(2), tipo, itens.value(3),
                            QVariant::fromValue(valor), itens.value(6), itens.value(7), itens.value(11)});
        }
        itens.close();
    }
    kits.close();
}
