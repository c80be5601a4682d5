/*
 * Holds the product register's logic apart from its widgets: it keeps one product open at a time,
 * with its lists, prices and mirror row in MATMED, and tells the window what to refresh through
 * signals. Products live in one database and the mirror in the billing one, so a post or delete
 * spans two transactions tied into one unit of work. Movement between products goes through a
 * replaceable WHERE line; reopening the dataset fires the scroll handling, which reloads the
 * lists, the mirror data and the prices. FormCreate reads the settings and opens the first record,
 * and FormActivate then applies rights and refreshes.
 */
#include "registers/TCad_Produtos.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "core/TExterno.h"
#include "core/TSGBD.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"
#include "registers/TRelentradaProd.h"
#include "ui/DireitosDaTela.h"

#include <cmath>

namespace {

const QString SelectProduto = QStringLiteral("select first 1 * from PRODUTOS");

// Gives an empty string when there is no system context or no ini file, so callers compare or
// parse the result without checking first and fall to their defaults.
QString iniMain(const QString &chave)
{
    if (!ContextoSistema::existe() || !ContextoSistema::atual().IniConfig())
        return {};
    return ContextoSistema::atual().IniConfig()->readString(QStringLiteral("main"), chave);
}

} // namespace

// Two private transactions are opened on the billing database besides the product one received
// from the caller. The caller keeps ownership of trZelva, fatura and externo, which must outlive
// this object; externo may be null.
TCad_Produtos::TCad_Produtos(Transaction &trZelva, Database &fatura, Database *externo, QObject *parent)
    : QObject(parent), Produtos(trZelva, this), MatMed(trZelva, this), ProdStok(trZelva, this),
      PosicaoEstoque(trZelva, this), Acoes(Produtos, this), Navegacao(Produtos), Vinculo(trZelva, this),
      ProdutoSub(trZelva, this), PedidosPendentes(trZelva, this), ProdReacoes(trZelva, this), Imcompativel(trZelva, this),
      Interacoes(trZelva, this), Compativel(trZelva, this), Lotes(trZelva, this), PacotesDoProduto(fatura, this),
      ListaProdutos(trZelva, this), ListaProd(trZelva, this), Entradas(trZelva, this), Saidas(trZelva, this),
      Devolucao(trZelva, this), GraficoEntradas(trZelva, this), GraficoSaidas(trZelva, this),
      GraficoDevolucao(trZelva, this), Log(trZelva, this), m_trZelva(trZelva),
      m_fatura(fatura), m_externo(externo), m_trMatMed(std::make_unique<Transaction>(fatura)),
      m_trFatura(std::make_unique<Transaction>(fatura))
{
    // The datasets are set up before the actions and navigation are wired, since those act on
    // fields and SQL lines that must already exist.
    montaProdutos();
    montaMatMed();
    montaProdStok();
    montaListas();
    montaGuia();
    montaKit();
    montaClassificacao();
    montaCustoVenda();
    montaMovimento();

    // The toolbar actions are routed to this class's own methods, so the mirror, the prices and
    // the prompts follow the product. Calling the dataset directly would skip those steps.
    Acoes.textos.editando = QStringLiteral("Editando...");
    Acoes.textos.confirmaExclusao = QStringLiteral("Deseja apagar o Registro?");
    Acoes.colunas.usuarioCriacao = QStringLiteral("USER1");
    Acoes.colunas.dataCriacao = QStringLiteral("DATA1");
    Acoes.colunas.usuarioModificacao = QStringLiteral("USER2");
    Acoes.colunas.dataModificacao = QStringLiteral("DATA2");
    Acoes.navegacao = [this](AcoesCadastro::Acao a) { Navegacao.move(a); };
    Acoes.incluir = [this] { ActIncluirExecute(); };
    Acoes.alterar = [this] { ActEditarExecute(); };
    Acoes.gravar = [this] { ActGravarExecute(); };
    Acoes.cancelar = [this] { ActCancelarExecute(); };
    Acoes.excluirRegistro = [this] { ExcluirClick(); };
    Acoes.buscaCodigo = [this] { BuscaCodigo(); };
    Acoes.auditoria = [this] { Auditoria(); };

    Navegacao.tabela = QStringLiteral("PRODUTOS");
    Navegacao.campo = QStringLiteral("NUMERO");
    Navegacao.generator = QStringLiteral("GEN_PRODUTO");
    // Index of the WHERE line within the select built in montaProdutos; it has to change together
    // with that text.
    Navegacao.linhaWhere = 1;
}

TCad_Produtos::~TCad_Produtos()
{
    // Everything is closed explicitly while the handlers' owner and the private transactions are
    // still whole. MatMed, for one, runs on m_trMatMed, which this object owns.
    for (Dataset *ds : {&Log, &GraficoDevolucao, &GraficoSaidas, &GraficoEntradas, &Devolucao, &Saidas, &Entradas, &ListaProd, &ListaProdutos, &PacotesDoProduto, &Lotes, &Compativel, &Interacoes, &Imcompativel, &ProdReacoes, &PedidosPendentes, &ProdutoSub, &Vinculo})
        ds->close();
    PosicaoEstoque.close();
    ProdStok.close();
    MatMed.close();
    Produtos.close();
}

void TCad_Produtos::montaProdutos()
{
    Produtos.setObjectName(QStringLiteral("Produtos"));
    Produtos.setSelectSql(SelectProduto + QStringLiteral("\nWHERE NUMERO = 1"));
    Produtos.setTable(QStringLiteral("PRODUTOS"), QStringLiteral("NUMERO"));
    Produtos.setCommitAfterPost(true);
    Produtos.addField(QStringLiteral("NUMERO")).setDisplayLabel(QStringLiteral("Codigo"));
    Produtos.addField(QStringLiteral("A_NOME")).setDisplayLabel(QStringLiteral("Nome"));
    Produtos.addField(QStringLiteral("TIPO")).setDisplayLabel(QStringLiteral("Classificação"));
    Produtos.addField(QStringLiteral("GRUPO")).setRequired(true);
    Produtos.fieldByName("GRUPO").setDisplayLabel(QStringLiteral("Grupo"));
    Produtos.addField(QStringLiteral("COD_EMBALAGEM")).setDisplayLabel(QStringLiteral("Embalagem"));
    Produtos.addField(QStringLiteral("ATIVO")).setDisplayLabel(QStringLiteral("Ativo"));
    // Written by the entries' postings, never typed here.
    Produtos.addField(QStringLiteral("PRECOULTCOMPRA")).setReadOnly(true);

    Produtos.afterInsert.add(this, [this](Dataset &ds) { ProdutosAfterInsert(ds); });
    Produtos.beforePost.add(this, [this](Dataset &ds) {
        // SimproExit runs first, so what it does is done before the record goes out. The previous
        // name is taken here because oldValue refers to the stored name only until the post; for
        // an insert it stays empty, as there is no earlier name.
        SimproExit();
        m_nomeAntes = ds.state() == Dataset::State::Edit ? ds.fieldByName("A_NOME").oldValue().toString()
                                                         : QString();
    });
    Produtos.afterPost.add(this, [this](Dataset &ds) { ProdutosAfterPost(ds); });
    // The mirror goes with the product, in the delete's unit of work.
    Produtos.beforeDelete.add(this, [this](Dataset &ds) {
        // The delete uses m_trMatMed, the transaction handed to the unit of work below. On another
        // transaction the mirror row could vanish while the product's delete was refused, or the
        // reverse.
        Query q(*m_trMatMed);
        q.setSql(QStringLiteral("DELETE FROM MATMED WHERE CODIGOMM = :CODIGOMM"));
        q.setParam(QStringLiteral("CODIGOMM"), ds.fieldByName("NUMERO").asLargeInt());
        q.exec();
    });
    // A post or a delete, with what its handlers write to the mirror, is one unit of work.
    UnidadeDeTrabalho::porGravacao(Produtos, UnidadeDeTrabalho::AoRecusar::MantemEdicao, {m_trMatMed.get()});
    // Opening and scrolling share one handler, so a product reached by a new WHERE condition gets
    // the same lists and prices as one reached by moving.
    Produtos.afterOpen.add(this, [this](Dataset &ds) { ProdutosAfterScroll(ds); });
    Produtos.afterScroll.add(this, [this](Dataset &ds) { ProdutosAfterScroll(ds); });
    Produtos.fieldByName("ATIVO").onValidate.add(this, [this](Field &f) { ProdutosATIVOValidate(f); });
    Produtos.addField(QStringLiteral("MAV")).onValidate.add(this, [this](Field &f) { ProdutosMAVValidate(f); });
    Produtos.addField(QStringLiteral("CODPUBLICO"))
        .onChange.add(this, [this](Field &f) { ProdutosCODPUBLICOValidate(f); });
    Produtos.addField(QStringLiteral("ANVISA")).onChange.add(this, [this](Field &) {
        // Records which product had its ANVISA field changed, with 0 meaning no change. A record
        // whose number is still 0 is marked -1, so that the change is not mistaken for none.
        MarcaAnvisa = Produtos.fieldByName("NUMERO").asLargeInt();
        if (MarcaAnvisa == 0)
            MarcaAnvisa = -1;
    });
}

void TCad_Produtos::montaMatMed()
{
    MatMed.setObjectName(QStringLiteral("MatMed"));
    // Moves the mirror from the product transaction, given at construction, to the billing one.
    // MATMED is in the billing database, and edits here must commit together with the post that
    // caused them.
    MatMed.setTransaction(*m_trMatMed);
    MatMed.setSelectSql(QStringLiteral("select * from MATMED\nWHERE CODIGOMM = :CODIGOMM"));
    MatMed.setTable(QStringLiteral("MATMED"), QStringLiteral("CODIGOMM"));
}

// ---------------------------------------------------------------- set-up

QString TCad_Produtos::usuario() const
{
    return ContextoSistema::existe() ? ContextoSistema::atual().UsuarioEmUso : QString();
}

bool TCad_Produtos::usuarioMestre() const
{
    return usuario() == u"1";
}

// Without a system context the default is returned at once, which lets the class work outside a
// logged session.
QString TCad_Produtos::parametro(const QString &nome, const QString &padrao) const
{
    if (!ContextoSistema::existe())
        return padrao;
    return LeParametroEmpresa(nome, padrao);
}

// Meant to run once before the window is used: it loads the settings and the stock list, opens a
// first product and announces the result with mudou.
void TCad_Produtos::FormCreate()
{
    MostraListaSede = parametro(QStringLiteral("PadraoMatMedSede")) == u"S";
    Nome200 = parametro(QStringLiteral("ProdutosCom200Caracteres")) == u"S";
    TamanhoNome = Nome200 ? 200 : 40;

    // The order of this list defines the positions used by PosicaoDoEstoque and EstoqueDaPosicao,
    // so a combo filled from it must keep the same order.
    Estoques.clear();
    {
        Query q(m_trZelva);
        q.setSql(QStringLiteral("SELECT ESTOQUE, A_NOME FROM ESTOQUE ORDER BY ESTOQUE"));
        for (q.open(); !q.eof(); q.next())
            Estoques.push_back({q.value(0).toInt(), q.value(1).toString().trimmed()});
    }
    MostraBotoesPublico = iniMain(QStringLiteral("publico")) == u"1";
    bool pausaOk = false;
    const int pausa = iniMain(QStringLiteral("pausacalculosaldos")).trimmed().toInt(&pausaOk);
    // Zero is a valid pause; a missing, non-numeric or negative value gives 250. So "0" stays 0,
    // while "abc" and "-5" both become 250.
    PausaCalculo = pausaOk && pausa >= 0 ? pausa : 250;

    bool faixaOk = false;
    const int faixa = parametro(QStringLiteral("espacoregistrocodigo")).trimmed().toInt(&faixaOk);
    // Here zero is refused, unlike the pause above, since a range of no codes would find nothing:
    // "500" gives 500, while "0" or an empty setting gives 1000.
    Navegacao.faixaAnterior = Navegacao.faixaUltimo = faixaOk && faixa > 0 ? faixa : 1000;

    Produtos.close();
    Produtos.selectSql()[1] = QStringLiteral("WHERE NUMERO = 1");
    Produtos.open();
    // Product 1 may not exist, in which case the highest number is opened. On an empty table the
    // dataset stays open with no record and NumeroAtual gives 0.
    if (Produtos.isEmpty())
        abreCondicao(QStringLiteral("WHERE NUMERO = (SELECT MAX( NUMERO) FROM PRODUTOS )"));

    {
        // A short read transaction on the billing database, ended with this block so that it does
        // not stay open while the window is in use.
        Transaction leitura(m_fatura);
        Query q(leitura);
        q.setSql(QStringLiteral("SELECT FIRST 1 TIPOEMPRESA FROM EMPRESAS"));
        if (q.singleValue().toString().trimmed() == u"4")
            CaptionCodPublico = QStringLiteral("NEB");
    }
    // Read after the company type on purpose: a caption set by parameter wins over the "NEB" given
    // to type 4.
    const QString nomeCod = parametro(QStringLiteral("NomeCodPublico"));
    if (!nomeCod.isEmpty())
        CaptionCodPublico = nomeCod;
    // The installations with the reduced form are named by their profile.
    const QString perfil = parametro(QStringLiteral("PerfilEmpresa")).trimmed().toUpper();
    FormularioReduzido = perfil == u"REDUZIDO";
    emit mudou();
}

void TCad_Produtos::FormActivate()
{
    Acoes.setDireitos(DireitosDaTela(QString::fromLatin1(Programa), QString::fromLatin1(ProgramaDoMenu)));
    // The product is reread on return to the window, to pick up what other screens changed. During
    // an edit this is skipped, because reopening closes the dataset and would lose the pending
    // values.
    if (!Produtos.isEditing()) {
        const qint64 atual = NumeroAtual();
        if (atual > 0)
            AbreProduto(atual);
        else if (!Produtos.active())
            Produtos.open();
    }
    const QString localFisico = parametro(QStringLiteral("LocalFisico"));
    // LocalFisico takes precedence: with "S" the criticality is shown and the other two are
    // hidden, whatever localizaProduto says.
    if (localFisico == u"S") {
        MostraCriticidade = true;
        MostraComprar = MostraLocal = false;
    } else {
        MostraCriticidade = false;
        MostraComprar = MostraLocal = parametro(QStringLiteral("localizaProduto")) == u"S";
    }
    MostraPrecoFaturamento = parametro(QStringLiteral("PrecoFaturamento")) == u"S";
    // Must follow the reading of PrecoFaturamento, which decides whether the margin is worked out.
    calculaPreco();
    emit mudou();
}

// Inverse of EstoqueDaPosicao. An unknown stock gives -1, which that method in turn maps to stock
// 0.
int TCad_Produtos::PosicaoDoEstoque(int estoque) const
{
    for (size_t i = 0; i < Estoques.size(); ++i)
        if (Estoques[i].estoque == estoque)
            return int(i);
    return -1;
}

int TCad_Produtos::EstoqueDaPosicao(int posicao) const
{
    if (posicao < 0 || posicao >= int(Estoques.size()))
        return 0;
    return Estoques[size_t(posicao)].estoque;
}

// ---------------------------------------------------------------- record shown

qint64 TCad_Produtos::NumeroAtual() const
{
    // Zero stands for "no product" throughout this class, covering both a closed and an empty
    // dataset. During an insert the result is the provisional number, not a stored one.
    if (!Produtos.active() || Produtos.isEmpty())
        return 0;
    return Produtos.fieldByName("NUMERO").asLargeInt();
}

void TCad_Produtos::abreCondicao(const QString &condicao, const QVariantMap &valores)
{
    // The order matters: the dataset is closed before its SQL changes, and the values are set only
    // after the new condition brings in its parameters. The condition must be a complete WHERE
    // clause on a single line, or the line index kept by the other callers no longer holds.
    Produtos.close();
    Produtos.selectSql()[1] = condicao;
    for (auto it = valores.begin(); it != valores.end(); ++it)
        Produtos.setParam(it.key(), it.value());
    Produtos.open();
}

bool TCad_Produtos::AbreProduto(qint64 numero)
{
    abreCondicao(QStringLiteral("WHERE NUMERO = :NUMERO"), {{QStringLiteral("NUMERO"), numero}});
    // When nothing matches, the dataset is left open and empty rather than on the former product,
    // so a caller that gets false has to open something else.
    return !Produtos.isEmpty();
}

void TCad_Produtos::BotaoMatrizClick()
{
    if (!SincronizaProdutosMatriz)
        return;
    // The sync writes names straight to the table, and names it updated stay updated when it
    // stops half-way; a product being edited keeps the user's pending changes.
    auto releMostrado = [this] {
        const qint64 atual = NumeroAtual();
        if (atual > 0 && !Produtos.isEditing())
            AbreProduto(atual);
    };
    try {
        SincronizaProdutosMatriz();
    } catch (...) {
        releMostrado();
        throw;
    }
    releMostrado();
}

void TCad_Produtos::abreUltimo()
{
    // GEN_ID with step 0 reads the generator without advancing it. If that number has no row, the
    // highest one is used: with the generator at 120 and product 120 deleted, product 118 opens if
    // it is the highest left.
    abreCondicao(QStringLiteral("WHERE NUMERO=(SELECT GEN_ID(GEN_PRODUTO, 0) FROM RDB$DATABASE )"));
    if (Produtos.isEmpty())
        abreCondicao(QStringLiteral("WHERE NUMERO=(SELECT MAX(NUMERO) FROM PRODUTOS)"));
}

void TCad_Produtos::ProdutosAfterScroll(Dataset &)
{
    // ProdStok is opened once and then kept, while the other lists are reloaded for each product.
    // The mirror and price refresh comes last and ends by emitting mudou.
    if (!ProdStok.active())
        ProdStok.open();
    reabreListas();
    DataSourceDataChange();
}

void TCad_Produtos::DataSourceDataChange()
{
    const qint64 numero = NumeroAtual();
    if (numero == 0) {
        // An insert skips both branches, so the billing name and Simpro typed for the new product
        // are not overwritten by a mirror that does not exist yet.
        NomeFaturamento.clear();
        Simpro.clear();
    } else if (Produtos.state() != Dataset::State::Insert) {
        Transaction leitura(m_fatura);
        Query q(leitura);
        q.setSql(QStringLiteral("SELECT A_NOME, CODIGOMM, SIMPRO FROM MATMED WHERE CODIGOMM = :CODIGOMM"));
        q.setParam(QStringLiteral("CODIGOMM"), numero);
        q.open();
        const bool temEspelho = !q.eof();
        if (temEspelho) {
            NomeFaturamento = q.value(0).toString();
            Simpro = q.value(2).isNull() ? QString() : q.value(2).toString();
        }
        // The read is finished before the missing mirror is dealt with, so the query is no longer
        // open on MATMED when CriaEspelhoAusente runs.
        q.close();
        if (!temEspelho)
            CriaEspelhoAusente();
    }
    calculaPreco();
    emit mudou();
}

void TCad_Produtos::calculaPreco()
{
    // The results are first set to their "no price" values, so an early return never leaves the
    // previous product's price or margin on display.
    PrecoFaturamentoValido = false;
    PrecoFaturamentoTexto = QStringLiteral("Preço Inválido!");
    margemlucro = 0;
    PrecoCalculado = QStringLiteral("0,00");
    const qint64 numero = NumeroAtual();
    if (numero == 0 || Produtos.state() == Dataset::State::Insert)
        return;
    std::optional<double> preco;
    {
        Transaction leitura(m_fatura);
        Query q(leitura);
        // Two prices are read: the latest by date even if it lies in the future, and the latest
        // already in force. With 10.00 dated yesterday and 12.00 dated next month,
        // PrecoFaturamentoTexto shows "12,00" and PrecoCalculado is based on 10.00.
        q.setSql(QStringLiteral("select first 1 preco from matmedp where codigomm = :CODIGOMM order by data desc"));
        q.setParam(QStringLiteral("CODIGOMM"), numero);
        q.open();
        if (!q.eof() && !q.value(0).isNull())
            preco = Convert::toDouble(q.value(0));
        q.close();
        q.setSql(QStringLiteral("select first 1 preco from matmedp where codigomm = :CODIGOMM and data <= current_date "
                                "order by data desc"));
        q.setParam(QStringLiteral("CODIGOMM"), numero);
        const QVariant hoje = q.singleValue();
        if (!hoje.isNull())
            PrecoCalculado = Convert::toDecimal(hoje).toBrString(2);
    }
    if (preco) {
        PrecoFaturamentoValido = true;
        // Half cents round away from zero here but to even in Margem, so the price shown and the
        // one behind the margin can differ by a cent.
        PrecoFaturamentoTexto = QString::number(Decimal::fromDouble(*preco).rounded(2, Decimal::Rounding::HalfAwayFromZero).toDouble(), 'f', 2)
                                    .replace(u'.', u',');
    }
    // When a session exists and the billing price is not shown, the margin stays 0, so a zero does
    // not mean that price and cost are equal.
    if (MostraPrecoFaturamento || !ContextoSistema::existe())
        margemlucro = Margem(preco, Produtos.fieldByName("PRECOULTCOMPRA").asFloat());
}

double TCad_Produtos::Margem(std::optional<double> preco, double ultimaCompra)
{
    if (!preco)
        return 0;
    // Both values are rounded to cents before the test, so a cost of 0.001 counts as zero and
    // gives margin 0 instead of a huge percentage or a division by zero.
    const Decimal p = Decimal::fromDouble(*preco).rounded(2, Decimal::Rounding::HalfEven);
    const Decimal u = Decimal::fromDouble(ultimaCompra).rounded(2, Decimal::Rounding::HalfEven);
    if (p.raw() <= 0 || u.raw() <= 0)
        return 0;
    // Percentage of the price over the last purchase, rounded to two decimals. Price 12.00 on cost
    // 10.00 gives (1 - 1.2) * -100 = 20; price 8.00 gives -20.
    const double m = (1.0 - p.toDouble() / u.toDouble()) * -100.0;
    return std::round(m * 100.0) / 100.0;
}

// ---------------------------------------------------------------- include, edit, cancel

void TCad_Produtos::ActIncluirExecute()
{
    // The new number is derived from the generator, so inclusion stops here if the generator
    // cannot be aligned with the table. SilentAbort ends the action without a second message.
    if (!AjustaGenerator()) {
        Prompter::current().error(QStringLiteral("Problemas com o alinhamento dos produtos. Impossível continuar"));
        throw SilentAbort();
    }
    emit selecionaPagina(0);
    if (!Produtos.active())
        Produtos.open();
    // Appending fires ProdutosAfterInsert, which fills in the number and the defaults before the
    // mirror is prepared.
    Produtos.append();
    MatMed.close();
    // Code -1 opens the mirror without an existing product's row, leaving it ready for the append
    // that pairs with the new product.
    MatMed.setParam(QStringLiteral("CODIGOMM"), -1);
    MatMed.open();
    MatMed.append();
    NomeFaturamento.clear();
    Simpro.clear();
    MarcaAnvisa = 0;
    PrecoCalculado = QStringLiteral("0,00");
    emit mudou();
    emit focaCampo(QStringLiteral("A_NOME"));
}

void TCad_Produtos::ProdutosAfterInsert(Dataset &ds)
{
    // Reads the generator with step 0 and adds one: at 120 the form shows 121 and the generator is
    // left alone, so a cancelled insert does not use up a number.
    ds.fieldByName("NUMERO").setValue(ValorGenerator(m_trZelva, QStringLiteral("GEN_PRODUTO"), 0) + 1);
    // The dot marks "no public code"; ProdutosCODPUBLICOValidate ignores it, so products carrying
    // it are not reported as duplicates of one another.
    if (iniMain(QStringLiteral("publico")) != u"1")
        ds.fieldByName("CODPUBLICO").setAsString(QStringLiteral("."));
    ds.fieldByName("CONVERSORUNIDADE").setValue(1);
    ds.fieldByName("RESUPRIMENTO").setValue(0);
    ds.fieldByName("CONTROLADO").setAsString(QStringLiteral("N"));
    ds.fieldByName("PADRAO").setAsString(QStringLiteral("S"));
    ds.fieldByName("ATIVO").setAsString(QStringLiteral("S"));
    ds.fieldByName("PODEPACIENTE").setAsString(QStringLiteral("S"));
    // The balance and movement columns start at zero rather than null, since a null would turn
    // sums over them into null in SQL.
    for (const char *c : {"SALDOANTERIOR", "SALDOANTERIOR1", "SALDOANTERIOR2", "SALDOANTERIOR3", "ENTRADA", "ENTRADA1",
                          "ENTRADA2", "ENTRADA3", "SAIDA", "SAIDA1", "SAIDA2", "SAIDA3", "DEVOLUCAO", "DEVOLUCAO1",
                          "DEVOLUCAO2", "DEVOLUCAO3", "PSALDOANT", "CMU"})
        ds.fieldByName(QString::fromLatin1(c)).setValue(0);
}

void TCad_Produtos::ActEditarExecute()
{
    Produtos.edit();
    MarcaAnvisa = 0;
}

void TCad_Produtos::ActCancelarExecute()
{
    if (!Produtos.isEditing())
        return;
    if (!Prompter::current().confirm(QStringLiteral("Cancela Atualizações no Registro?")))
        return;
    // Taken before the cancel, which takes the dataset out of its insert state.
    const bool inserindo = Produtos.state() == Dataset::State::Insert;
    Produtos.cancel();
    if (MatMed.isEditing())
        MatMed.cancel();
    MatMed.close();
    MarcaAnvisa = 0;
    // A cancelled insert leaves no product of its own to show, so the last one is opened. After a
    // cancelled edit the record is still there, and only the mirror's name, Simpro and the prices
    // are read again.
    if (inserindo)
        abreUltimo();
    else
        DataSourceDataChange();
}

// ---------------------------------------------------------------- name

void TCad_Produtos::w_NomeExit()
{
    if (!Produtos.isEditing())
        return;
    Field &nome = Produtos.fieldByName("A_NOME");
    QString texto = nome.asString();
    if (texto.isEmpty())
        return;
    // Without the long-name setting the name is trimmed and cut to 40 characters, and the field is
    // written only if that changed something. With it, the text stays as typed.
    if (!Nome200) {
        const QString cortado = texto.trimmed().left(40);
        if (cortado != texto)
            nome.setAsString(cortado);
        texto = cortado;
    }
    // The duplicate search is made only for new products. Answering No keeps the insert going with
    // the same name; the check informs and does not forbid.
    if (Produtos.state() == Dataset::State::Insert) {
        // Names are stored as typed, and older ones upper-cased without accents: a name is
        // the same whatever the case and accents of either.
        Query q(m_trZelva);
        q.setSql(QStringLiteral("SELECT FIRST 1 NUMERO, A_NOME FROM PRODUTOS\n"
                                "WHERE A_NOME COLLATE UNICODE_CI_AI = :NOME ORDER BY NUMERO"));
        q.setParam(QStringLiteral("NOME"), texto.trimmed());
        q.open();
        if (!q.eof()) {
            const qint64 existente = q.value(0).toLongLong();
            const QString nomeExistente = q.value(1).toString();
            q.close();
            const int r = Prompter::current().message(
                Prompter::Kind::Information,
                QStringLiteral("Produto já Cadastrado\rProduto nº: %1\rDescrição.: %2\rDeseja ir para o Produto já Cadastrado?")
                    .arg(existente)
                    .arg(nomeExistente),
                Prompter::Yes | Prompter::No);
            if (r == Prompter::mrYes) {
                // The insert and its mirror are dropped before the existing product is opened,
                // since abreCondicao closes the dataset. Returning here also keeps the abandoned
                // name out of NomeFaturamento.
                Produtos.cancel();
                if (MatMed.isEditing())
                    MatMed.cancel();
                MatMed.close();
                AbreProduto(existente);
                return;
            }
        }
    }
    // The billing name is only filled when blank, so one already typed or read from the mirror
    // survives a change of the product's name.
    if (NomeFaturamento.trimmed().isEmpty()) {
        NomeFaturamento = nome.asString();
        emit mudou();
    }
}

// Copies the billing name over the product's name and saves at once, along with other pending
// edits of the record.
void TCad_Produtos::NomeFaturamentoDblClick()
{
    if (NumeroAtual() == 0)
        return;
    if (!Produtos.isEditing())
        Produtos.edit();
    Produtos.fieldByName("A_NOME").setAsString(NomeFaturamento);
    ActGravarExecute();
}

// ---------------------------------------------------------------- field rules

void TCad_Produtos::ProdutosMAVValidate(Field &f)
{
    const QString v = f.value().toString();
    // Empty is accepted, but lower case is not: "s" is refused. The throw keeps the value from
    // being accepted, after the message has been shown.
    if (v.isEmpty() || v == u"S" || v == u"N")
        return;
    Prompter::current().error(QStringLiteral("Valores possiveis S ou N"));
    throw SilentAbort();
}

void TCad_Produtos::ProdutosCODPUBLICOValidate(Field &f)
{
    const QString codigo = f.asString();
    // Values set while the record is not being edited are ignored, as are the empty code and the
    // dot placeholder.
    if (codigo.isEmpty() || codigo == u"." || !Produtos.isEditing())
        return;
    Query q(m_trZelva);
    // The product's own number is excluded, or retyping its stored code would report itself. A
    // match only produces a notice: the code is kept and can still be saved.
    q.setSql(QStringLiteral("SELECT FIRST 1 NUMERO, A_NOME FROM PRODUTOS WHERE CODPUBLICO = :CODPUBLICO AND NUMERO <> :NUMERO"));
    q.setParam(QStringLiteral("CODPUBLICO"), codigo);
    q.setParam(QStringLiteral("NUMERO"), Produtos.fieldByName("NUMERO").asLargeInt());
    q.open();
    if (q.eof())
        return;
    const QString outro = q.value(0).toString() + u'-' + q.value(1).toString();
    q.close();
    Prompter::current().information(QStringLiteral("Já Existe produto amarrado com este codigo\r") + outro);
}

// ---------------------------------------------------------------- searches

std::optional<qint64> TCad_Produtos::PerguntaIrPara(bool recusaTexto)
{
    QString texto;
    if (!Prompter::current().input(QStringLiteral("Ir Para"), QStringLiteral("Codigo..."), texto))
        return std::nullopt;
    texto = texto.trimmed();
    if (texto.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 numero = texto.toLongLong(&ok);
    // With recusaTexto, text such as "abc" is refused with a message; without it, it counts as no
    // answer. Zero and negative numbers give no answer in either case, and so do a cancelled or
    // blank prompt.
    if (!ok && recusaTexto)
        recusa(Prompter::Kind::Error, QStringLiteral("'%1' não é um número inteiro válido").arg(texto));
    if (!ok || numero <= 0)
        return std::nullopt;
    return numero;
}

void TCad_Produtos::BuscaCodigo()
{
    const std::optional<qint64> numero = PerguntaIrPara(false);
    if (!numero)
        return;
    // A failed search has already replaced the former product with an empty result, so the last
    // product is opened to leave a record on the screen.
    if (!AbreProduto(*numero)) {
        Prompter::current().warning(QStringLiteral("Registro não Encontrado! Tente Novamente."));
        abreUltimo();
    }
}

void TCad_Produtos::BuscaCodigoPublico()
{
    QString texto;
    if (!Prompter::current().input(QStringLiteral("Ir Para"), QStringLiteral("Codigo..."), texto))
        return;
    if (texto.trimmed().isEmpty())
        return;
    abreCondicao(QStringLiteral("WHERE TRIM(CODPUBLICO) = :CODPUBLICO"), {{QStringLiteral("CODPUBLICO"), texto}});
    if (Produtos.isEmpty()) {
        Prompter::current().warning(QStringLiteral("Registro não Encontrado! Tente Novamente."));
        abreUltimo();
    }
}

QString TCad_Produtos::TipoConsultaNome() const
{
    // Only "ccusto", in whatever case and with surrounding spaces allowed, selects the PRODUTOSCC
    // query; a missing ini or another value gives PRODUTOS.
    return iniMain(QStringLiteral("tipof1estoque")).trimmed().toUpper() == u"CCUSTO" ? QStringLiteral("PRODUTOSCC")
                                                                                      : QStringLiteral("PRODUTOS");
}

void TCad_Produtos::VinculaProdutoSede(const QString &codigo, const QString &nome)
{
    if (NumeroAtual() == 0)
        return;
    // Editing must start before the code is set, because the duplicate check on CODPUBLICO does
    // nothing outside an edit. The code is written in any case, the name only if confirmed, and
    // the record is left in edit for the user to save or cancel.
    if (!Produtos.isEditing())
        Produtos.edit();
    Produtos.fieldByName("CODPUBLICO").setAsString(codigo);
    const QString atual = Produtos.fieldByName("A_NOME").asString();
    if (Prompter::current().confirm(QStringLiteral("Gostaria de atualizar a descrição do produto?\rDe: %1\rPara: %2")
                                        .arg(atual, nome)))
        Produtos.fieldByName("A_NOME").setAsString(nome);
}

void TCad_Produtos::Auditoria()
{
    if (NumeroAtual() == 0)
        return;
    // User names come from the billing database. A code that is not a number is bound as null,
    // which matches no row, so the name comes out empty instead of raising a conversion error.
    auto nomeUsuario = [this](const QVariant &codigo) {
        if (codigo.isNull())
            return QString();
        Transaction leitura(m_fatura);
        Query q(leitura);
        q.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :CODIGO"));
        bool ok = false;
        const qint64 c = codigo.toString().trimmed().toLongLong(&ok);
        q.setParam(QStringLiteral("CODIGO"), ok ? QVariant(c) : QVariant());
        const QString nome = q.singleValue().toString();
        return nome;
    };
    auto data = [](const Field &f) {
        return f.isNull() ? QString() : f.asDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    };
    QString texto = QStringLiteral("Responsável pela inclusão:") + nomeUsuario(Produtos.fieldByName("USER1").value())
                    + QStringLiteral(".\rData da Inclusão:") + data(Produtos.fieldByName("DATA1"));
    const Field &user2 = Produtos.fieldByName("USER2");
    // A product never modified has no USER2, and the part about the last change is then left out.
    if (!user2.isNull())
        texto += QStringLiteral(".\rResponsável pela Ultima Alteração:") + nomeUsuario(user2.value())
                 + QStringLiteral(".\rData da Alteração:") + data(Produtos.fieldByName("DATA2"));
    Prompter::current().information(texto);
}

namespace {

// Expects a query with its parameters already set and two columns, the code first and the name
// second. The code stays a QVariant because the tables need not share a key type.
std::vector<std::pair<QVariant, QString>> leCodigos(Query &q)
{
    std::vector<std::pair<QVariant, QString>> itens;
    for (q.open(); !q.eof(); q.next())
        itens.emplace_back(q.value(0), q.value(1).toString().trimmed());
    return itens;
}

} // namespace

std::vector<std::pair<QVariant, QString>> TCad_Produtos::LeLista(Lista lista) const
{
    // Indexed by the value of Lista, so the order here must match the enum; a new entry there
    // needs its query at the same position.
    static const char *const sql[] = {
        "SELECT CLASSE, NOME FROM CLASSES ORDER BY NOME",
        "SELECT A_GRUPO, A_NOME FROM GRUPO1 ORDER BY A_NOME",
        "SELECT UNIDADE, NOME FROM MEDIDAS ORDER BY NOME",
        "SELECT SUB_CODIX, SUB_DESC FROM SUBSTANCIAS ORDER BY SUB_DESC",
    };
    Query q(m_trZelva);
    q.setSql(QString::fromLatin1(sql[static_cast<int>(lista)]));
    return leCodigos(q);
}

// Lists the subgroups whose A_VINCULO points to the group given; a group without any gives an
// empty vector.
std::vector<std::pair<QVariant, QString>> TCad_Produtos::SubGrupos(int grupo) const
{
    Query q(m_trZelva);
    q.setSql(QStringLiteral("SELECT A_GRUPO, A_NOME FROM GRUPO2 WHERE A_VINCULO = :GRUPO ORDER BY A_NOME"));
    q.setParam(QStringLiteral("GRUPO"), grupo);
    return leCodigos(q);
}

namespace {

Database *externoDaSessao()
{
    // A null result means that the installation has no external product database configured, and
    // m_externo then stays null.
    if (LeParametroEmpresa(QStringLiteral("ProdutosEExterno")).isEmpty())
        return nullptr;
    return &ContextoSistema::atual().Externo().Zelva();
}

} // namespace

// Shortcut for the running program: it takes the databases from the session and delegates to the
// main constructor. The system context must already exist, as it is used here without the existe()
// test made elsewhere.
TCad_Produtos::TCad_Produtos(QObject *parent)
    : TCad_Produtos(ContextoSistema::atual().sgbd->TransZelva(), ContextoSistema::atual().sgbd->Fatura(),
                    externoDaSessao(), parent)
{
}
