/*
 * Turns the consumption of products by cost centre into a fixed-width text file of accounting
 * entries, two lines for each. Prepara puts the filter and parameters into the query,
 * GerarLancamentosClick runs it and computes m_grade, and GerarArquivoClick writes that grid to
 * w_Arquivo, which SelecionaArquivoClick lets the user choose. An open Produtos is the sign that
 * the grid is computed: Prepara closes it and empties the grid, so new settings require computing
 * again before a file can be written.
 */
#include "stockreports/TExportaContabil.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "core/FuncoesTexto.h"
#include "core/TDados.h"
#include "data/DbError.h"
#include "data/Field.h"
#include "data/Query.h"
#include "impressora/Cp1252.h"
#include "reportkit/FiltroRelatorio.h"

#include <QSaveFile>

namespace {

// Text in another format gives an invalid date, not an error.
QDate dataDe(const QVariant &texto) { return QDate::fromString(texto.toString().trimmed(), QStringLiteral("dd/MM/yyyy")); }

// A whole number zero-padded to `largura`; one that needs more digits is refused.
QString numero(qint64 valor, int largura, const QString &campo)
{
    // 42 in a width of 4 gives "0042", while 12345 is refused, since a fifth digit would shift
    // every field after it.
    const QString t = NumeroComZeros(valor, largura);
    if (t.size() > largura)
        throw DataError(QStringLiteral("O valor %1 do campo \"%2\" não cabe nas %3 posições do arquivo contábil.")
                            .arg(valor)
                            .arg(campo)
                            .arg(largura));
    return t;
}

} // namespace

// Positions matter: Prepara replaces index 6, the "where" line, so a line inserted above it would
// send the filter to the wrong place. The left joins keep products without a cost centre name,
// class or group; the inner join drops codes without a product.
const QStringList TExportaContabil::LinhasPadrao{
    QStringLiteral("select balancoccusto.ccusto, balancoccusto.codigomm, cast(avg(balancoccusto.unitario) as float) "
                   "unitario, cast(sum(balancoccusto.saida) as float) saida, cast(sum(balancoccusto.devolucao) as "
                   "float) devolucao, produtos.tipo, classes.nome, grupo1.a_nome grupo, grupo2.a_nome subgrupo, "
                   "ccusto.a_nome, produtos.a_nome produto, produtos.saldoanterior, produtos.saldoanterior1, "
                   "produtos.saldoanterior2, produtos.saldoanterior3, produtos.psaldoant, produtos.codpublico from "
                   "balancoccusto(:data1, :data2, :custo1, :custo2, :tipo1, :tipo2, :stok)"),
    // the cost centres and classes are read through their key and name alone: the callers'
    // filter names the product's ATIVO unqualified, which both tables also have
    QStringLiteral("left join (select ccusto, a_nome from ccusto) ccusto on ccusto.ccusto = balancoccusto.ccusto"),
    QStringLiteral("inner join produtos on produtos.numero = balancoccusto.codigomm"),
    QStringLiteral("left join (select classe, nome from classes) classes on classes.classe = produtos.tipo"),
    QStringLiteral("left join grupo1 on grupo1.a_grupo = produtos.grupo"),
    QStringLiteral("left join grupo2 on (grupo1.a_grupo = grupo2.a_vinculo and grupo2.codigoant = produtos.subgrupo)"),
    QStringLiteral(" where ( TIPOSAIDA <> '9' ) and ((ativo = 'S') or (ativo is null))"),
    QStringLiteral("group by balancoccusto.ccusto, produtos.tipo, ccusto.a_nome, classes.nome, grupo1.a_nome, "
                   "grupo2.a_nome, balancoccusto.codigomm, produtos.a_nome, produtos.saldoanterior, "
                   "produtos.saldoanterior1, produtos.saldoanterior2, produtos.saldoanterior3, produtos.psaldoant, "
                   "produtos.codpublico"),
    QStringLiteral("order by ccusto.a_nome, classes.nome, grupo1.a_nome, grupo2.a_nome, produtos.a_nome"),
};

TExportaContabil::TExportaContabil(Transaction &TransZelva, TDados *dados)
    : Produtos(TransZelva), m_zelva(TransZelva), m_dados(dados), m_custos(TransZelva)
{
    // A copy for this object, so Prepara's change leaves the shared default lines as they are.
    Produtos.selectSql() = LinhasPadrao;
    // Evaluated when the file is generated, not here. It opens the companies' dataset if needed
    // and leaves it open; without m_dados or the field the name is empty.
    RazaoSocial = [this]() -> QString {
        if (!m_dados)
            return {};
        Dataset &empresas = m_dados->Empresas();
        if (!empresas.active())
            empresas.open();
        const Field *f = empresas.findField("RAZAOSOCIAL");
        return f ? f->asString().trimmed() : QString();
    };
    Hoje = [] { return QDate::currentDate(); };
}

void TExportaContabil::Prepara(const TFiltroData::ParametrosExportaContabil &p)
{
    Produtos.close();
    m_grade.clear();
    Produtos.selectSql()[6] = p.linha6;
    // The names stand in the order of p.parametros, which is matched to them by position alone.
    const char *nomes[] = {"data1", "data2", "custo1", "custo2", "tipo1", "tipo2", "stok"};
    for (int i = 0; i < 7; ++i)
        Produtos.setParam(QString::fromLatin1(nomes[i]), p.parametros.value(i));
}

void TExportaContabil::GerarLancamentosClick()
{
    Produtos.close();
    m_grade.clear();
    // The class codes are cached for one run, so a code edited between two runs is picked up by
    // the next.
    m_codigosClasse.clear();
    Produtos.open();
    const auto param = [&](const char *nome) { return Produtos.params().byName(QString::fromLatin1(nome)).value(); };
    // The costs cover the same period and stock as the query, taken from the parameters Prepara
    // set. This must come before the first De in the loop.
    m_custos.Inicia({dataDe(param("data1")), dataDe(param("data2")), param("stok").toInt(), false, 1, false, false});

    Query classe(m_zelva);
    classe.setSql(QStringLiteral("select classe, nome, codcontabil, codcontabil2, codreduzido, codreduzidodesp "
                                 "from classes where classe = :TIPO"));
    const auto texto = [&](const char *campo) { return Produtos.fieldByName(campo).asString().trimmed(); };
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        Linha l;
        l.ccusto = Produtos.fieldByName("CCUSTO").asInteger();
        l.codigomm = Produtos.fieldByName("CODIGOMM").asInteger();
        l.ccustoNome = texto("A_NOME");
        l.classeNome = texto("NOME");
        l.grupo = texto("GRUPO");
        l.subgrupo = texto("SUBGRUPO");
        l.produto = texto("PRODUTO");
        l.unitario = Produtos.fieldByName("UNITARIO").asDecimal();
        l.saida = Produtos.fieldByName("SAIDA").asDecimal();
        l.devolucao = Produtos.fieldByName("DEVOLUCAO").asDecimal();
        const CustosProdutoCC::Custo &c = m_custos.De(l.codigomm);
        // For example, 10 out at 3.00 and 2 returned at 3.50 give 30.00 - 7.00 = 23.00 for a net
        // quantity of 8, so cmuTotal is 2.875.
        l.totalDev = l.devolucao * c.cmudev;
        l.totalSaida = l.saida * c.cmu;
        l.consQtde = l.saida - l.devolucao;
        // Held at zero when returns are worth more than exits; such a row stays in the grid but
        // makes no entry in the file.
        l.totalCons = std::max(Decimal(), l.totalSaida - l.totalDev);
        // The test avoids dividing by zero and also gives 0 when more was returned than went out.
        l.cmuTotal = l.consQtde > Decimal() ? l.totalCons / l.consQtde : Decimal();
        // A unit cost shows as 0 when its quantity is 0; the totals above have already used the
        // real costs.
        l.cmu = l.saida.isZero() ? Decimal() : c.cmu;
        l.cmudev = l.devolucao.isZero() ? Decimal() : c.cmudev;

        const int tipo = Produtos.fieldByName("TIPO").asInteger();
        // Each type is queried once. One without a row in classes is remembered with empty codes,
        // so it isn't looked up again.
        auto it = m_codigosClasse.find(tipo);
        if (it == m_codigosClasse.end()) {
            classe.close();
            classe.setParam(QStringLiteral("TIPO"), tipo);
            classe.open();
            std::pair<QString, QString> codigos;
            if (!classe.eof())
                codigos = {classe.fieldByName("CODREDUZIDO").asString().trimmed(),
                           classe.fieldByName("CODREDUZIDODESP").asString().trimmed()};
            it = m_codigosClasse.insert(tipo, codigos);
        }
        l.codReduzido = it->first;
        l.codReduzidoDesp = it->second;
        m_grade.push_back(std::move(l));
    }
}

void TExportaContabil::SelecionaArquivoClick()
{
    const QString nome = Prompter::current().saveFileName(QStringLiteral("Selecionar arquivo para Salvar"),
                                                          QStringLiteral("Arquivo de Texto|*.txt|Todos arquivos|*.*"),
                                                          w_Arquivo);
    // An empty answer keeps the file chosen before.
    if (!nome.isEmpty())
        w_Arquivo = nome;
}

// Both lines are 136 characters long, given a valid date, and share number, date, value and
// history. The first has the expense code in the second code field and the cost centre in the
// second of its two places; the other has the reduced code in the first field and the cost centre
// in the first place, with blanks opposite.
QStringList TExportaContabil::Par(int contador, const QDate &data, const QString &codReduzido,
                                  const QString &codReduzidoDesp, Decimal valor, int ccusto, const QString &historico)
{
    // An empty code is written as ten zeros.
    const auto codigo = [](const QString &t) -> qint64 { return t.isEmpty() ? 0 : FaixaFiltro::inteiro(t); };
    // the value as its text "0.00" shows it, split into whole part and cents
    const qint64 centavos = RoundTo(valor, 2).toScaled(2);
    // 1234.50 is 123450 cents, giving "0000001234" here and "50" for the decimals. The split
    // expects a value that isn't negative; GerarArquivoClick passes only positive ones.
    const QString inteiro = numero(centavos / 100, 10, QStringLiteral("Valor"));
    const QString decimais = NumeroComZeros(int(centavos % 100), 2);
    const QString cont = numero(contador, 8, QStringLiteral("Sequência"));
    const QString dia = data.toString(QStringLiteral("ddMMyyyy"));
    const QString cc = numero(ccusto, 4, QStringLiteral("Centro de Custo"));
    const QString red = numero(codigo(codReduzido), 10, QStringLiteral("Cod. Reduzido"));
    const QString desp = numero(codigo(codReduzidoDesp), 10, QStringLiteral("Cod. Reduzido Desp"));
    // the history has a field of 60: a longer legal name is cut, never allowed to push the
    // closing field out of place
    const QString hist = CompletaDireita(historico.left(60), 60);
    const QString valores = inteiro + decimais + QStringLiteral("0001");
    return {cont + dia + Replica(QStringLiteral(" "), 10) + desp + valores + Replica(QStringLiteral(" "), 4) + cc + inteiro + decimais + hist
                + QStringLiteral("0001"),
            cont + dia + red + Replica(QStringLiteral(" "), 10) + valores + cc + Replica(QStringLiteral(" "), 4) + inteiro + decimais + hist
                + QStringLiteral("0001")};
}

// Returns true only once the file is committed; each other way out tells the user why.
bool TExportaContabil::GerarArquivoClick()
{
    MemoArquivo.clear();
    Prompter &prompter = Prompter::current();
    // The file is written from the entries "Gerar Lançamentos" computes; before it there are none.
    if (!Produtos.active()) {
        prompter.warning(QStringLiteral("Clique em \"Gerar Lançamentos\" antes de gerar o arquivo."));
        return false;
    }
    // The fixed text takes 19 of the 60 positions of the history, which leaves 41 for the
    // company's name.
    const QString historico = QStringLiteral("IMPORTACAO ESTOQUE ") + (RazaoSocial ? RazaoSocial() : QString());
    int contador = 0;
    QStringList linhas;
    try {
        for (const Linha &l : m_grade) {
            const QDate hoje = Hoje ? Hoje() : QDate::currentDate();
            // Rounded before the test, so a consumption of 0.004 counts as zero and doesn't
            // produce an entry of 0.00.
            const Decimal valor = RoundTo(l.totalCons, 2);
            if (!(valor > Decimal()))
                continue;
            // The number rises only for exported rows, so skipped ones leave no gap in the
            // sequence, which starts at 1.
            linhas << Par(++contador, hoje, l.codReduzido, l.codReduzidoDesp, valor, l.ccusto, historico);
        }
    } catch (const DataError &e) {
        // what was written so far stays on view; no file is written
        MemoArquivo = linhas;
        // One value that doesn't fit its field stops the whole export.
        prompter.error(QString::fromUtf8(e.what()));
        return false;
    }
    MemoArquivo = linhas;
    if (MemoArquivo.isEmpty()) {
        prompter.information(QStringLiteral("Não há consumo a exportar no período escolhido."));
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a failed
    // write leaves an existing file as it was. The conditions run in order: a blank name is
    // refused before opening, and commit comes last.
    QSaveFile arquivo(w_Arquivo);
    if (w_Arquivo.trimmed().isEmpty() || !arquivo.open(QIODevice::WriteOnly)
        || arquivo.write(Cp1252::linhas(MemoArquivo)) < 0 || !arquivo.commit()) {
        // nothing reached the file, so nothing is shown as its lines
        MemoArquivo.clear();
        prompter.error(QStringLiteral("Não foi possível criar o arquivo \"%1\".").arg(w_Arquivo));
        return false;
    }
    return true;
}

// Takes the transaction and data from the current system context, which must already be set up
// because sgbd is dereferenced here.
TExportaContabil::TExportaContabil()
    : TExportaContabil(ContextoSistema::atual().sgbd->TransZelva(), ContextoSistema::atual().dados)
{
}
