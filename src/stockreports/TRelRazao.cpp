#include "stockreports/TRelRazao.h"

#include "core/TDados.h"
#include "data/Transaction.h"
#include "report/PrintContext.h"
#include "reportkit/RelatorioTabular.h"
#include "stockreports/CasaDecimal.h"
#include "stockreports/NomesPorChave.h"
#include "stockreports/PedidoProduto.h"

#include <QSet>

const QString TRelRazao::Linha3Padrao = QStringLiteral("WHERE CARDEX.DATA IS NOT NULL");

namespace {

const QString FormatoGuardado = QStringLiteral("#,##0.000");
// The elements whose mask follows the stock's decimal places.
const char *const Quantidades[] = {"w_Entrada", "w_Saida", "w_Devolucao", "QRExpr2",
                                   "QRExpr5",   "w_TotalSaida", "w_TotalDevolucao", "QRExpr1"};
// What "Só Pacientes" hides: the entry and balance headings, the running balance and the
// footer's sums of entries and balance.
const char *const SoPacientesOculta[] = {"QRLabel7", "QRLabel13", "QRExpr2", "QRExpr5", "QRExpr1"};

} // namespace

// Short label for an entry's TIPOMOV. The code is trimmed before the lookup, so a padded "1 "
// still gives "Compr"; a code outside the table gives an empty string.
QString TRelRazao::NomeTipoEntrada(const QString &tipomov)
{
    static const QHash<QString, QString> nomes = {
        {"1", "Compr"}, {"2", "Empr."}, {"3", "Trans"}, {"4", "D.Emp"}, {"5", "Frac."}, {"6", QStringLiteral("Doaç.")},
        {"7", "Cons."}, {"8", "Como."}, {"9", "Ajust"}, {"0", "Troca"}, {"P", "Tr.Pj"}};
    return nomes.value(tipomov.trimmed());
}

TRelRazao::TRelRazao(Transaction &TransZelva, Transaction &TransFatura, TDados *dados)
    : Produtos(TransZelva), m_trFatura(TransFatura), m_dados(dados), m_mobilia(*this, dados)
{
    Produtos.setObjectName(QStringLiteral("Produtos"));
    Produtos.setReadOnly(true);
    // Positions in this list matter: ControleMedicacoes() and mostraLayoutCompleto() overwrite
    // index 3, so a line inserted before it would make them replace a join. The sort order is also
    // the order in which preparaLinhas() accumulates the balance.
    Produtos.selectSql() = QStringList{
        QStringLiteral("SELECT PRODUTOS.NUMERO, PRODUTOS.A_NOME NOME_PROD,TIPOMOV, CARDEX.INDICE, CARDEX.DATA, "
                       "CARDEX.HORA, CARDEX.CCUSTO, CCUSTO.A_NOME, CARDEX.CPS, CARDEX.QUANTIDADE, CARDEX.USUARIO, "
                       "CARDEX.TIPO FROM CARDEX ( :PRODUTO, :DATA1, :DATA2, :ESTOQUE )"),
        QStringLiteral("LEFT JOIN CCUSTO ON (CCUSTO.CCUSTO=CARDEX.CCUSTO)"),
        QStringLiteral("INNER JOIN PRODUTOS ON (PRODUTOS.NUMERO=CARDEX.PRODUTO) "),
        Linha3Padrao,
        QStringLiteral("ORDER BY PRODUTOS.A_NOME, CARDEX.DATA, CARDEX.HORA, CARDEX.TIPO, INDICE"),
    };
    // preparaLinhas() appends values by position, so this order is a contract: the first twelve
    // columns come straight from the query, the other ten are computed there.
    for (const char *c : {"NUMERO", "NOME_PROD", "TIPOMOV", "INDICE", "DATA", "HORA", "CCUSTO", "A_NOME", "CPS",
                          "QUANTIDADE", "USUARIO", "TIPO", "ENTRADA", "SAIDA", "DEVOLUCAO", "SALDO", "NOMETIPO",
                          "NUMERONOTA", "SALDOACUM", "PACIENTE", "NOMEUSUARIO", "RETIROU"})
        m_linhas.addColumn(QString::fromLatin1(c));

    title = QStringLiteral("Razão de Produtos Estoque");
    font.pointSize = 7;
    m_mobilia.Titulo(QStringLiteral("Razão de Produtos Estoque"));

    // Positions and widths are millimetres. Handlers and mode switches find elements by nome and
    // nomeCampo, so renaming one here silently detaches it from its mask, colour or visibility.
    const struct {
        const char *nome, *texto, *campo, *nomeCampo, *formato;
        double x, largura;
        bool direita;
    } colunas[] = {{"QRLabel1", "Tipo", "TIPOMOV", "", "", 0, 6, false},
                   {"QRLabel2", "Número", "INDICE", "", "", 6, 13, true},
                   {"QRLabel3", "Data", "DATA", "", "dd/mm/yy", 20, 12, false},
                   {"QRLabel4", "HR", "HORA", "", "hh:nn", 32, 8, false},
                   {"QRLabel5", "C. Custo", "A_NOME", "", "", 40, 24, false},
                   {"QRLabel6", "Paciente", "PACIENTE", "w_Paciente", "", 64, 30, false},
                   {"QRLabel7", "Entrada", "ENTRADA", "w_Entrada", "", 94, 14, true},
                   {"QRLabel8", "Saída", "SAIDA", "w_Saida", "", 108, 14, true},
                   {"QRLabel9", "Devol.", "DEVOLUCAO", "w_Devolucao", "", 122, 12, true},
                   {"QRLabel13", "Saldo", "SALDOACUM", "QRExpr2", "", 134, 15, true},
                   {"QRLabel27", "Saida por", "NOMEUSUARIO", "w_Unitario5", "", 151, 19, false},
                   {"QRLabel28", "Retirou", "RETIROU", "w_Retirou", "", 171, 19, false}};
    RelatorioTabular t;
    for (const auto &c : colunas)
        t.colunas.push_back({.titulo = QString::fromUtf8(c.texto), .campo = QString::fromLatin1(c.campo), .x = c.x,
                             .largura = c.largura, .alinhamento = c.direita ? Qt::AlignRight : Qt::AlignLeft,
                             .formato = QString::fromLatin1(c.formato), .nome = QString::fromLatin1(c.nomeCampo),
                             .nomeTitulo = QString::fromLatin1(c.nome)});
    // each product opens its page with its name over the titles
    t.titulos = RelatorioTabular::Titulos::PrimeiroGrupo;
    t.yTitulos = 6;
    t.fonte = &m_linhas;
    t.alturaLinha = 4;
    // each sum under the column it sums; the final balance under the running one
    const auto soma = [](const char *campo, double x, double largura, const char *nome, const char *coluna = "") {
        // SALDO holds the signed movement, so its sum is the closing balance; summing SALDOACUM
        // would add up intermediate balances. For 10 in and 4 out SALDO sums to 6, while SALDOACUM
        // holds 10 and 6.
        return CelulaTabular{.campo = QString::fromLatin1(campo), .rect = Milimetros::r(x, 1, largura), .alinhamento = Qt::AlignRight,
                             .negrito = true, .nome = QString::fromLatin1(nome), .soma = true, .coluna = QString::fromLatin1(coluna)};
    };
    t.grupos = {{.campo = QStringLiteral("NUMERO"),
                 .cabecalho = {11, {}, {}, {{.funcao = [](const PrintContext &c) -> QVariant {
                                                 return c.value(QStringLiteral("NUMERO")).toString() + QStringLiteral(" - ")
                                                        + c.value(QStringLiteral("NOME_PROD")).toString().trimmed();
                                             },
                                             .rect = Milimetros::r(0, 0.5, 190, 4.5),
                                             .negrito = true,
                                             .nome = QStringLiteral("w_Produto")}}},
                 .rodape = {6,
                            {},
                            {QLineF(94, 0.5, 149, 0.5)},
                            {{.texto = QStringLiteral("Totais:"), .rect = Milimetros::r(64, 1, 28), .alinhamento = Qt::AlignRight, .negrito = true},
                             soma("ENTRADA", 94, 14, "QRExpr5"), soma("SAIDA", 108, 14, "w_TotalSaida"),
                             soma("DEVOLUCAO", 122, 12, "w_TotalDevolucao"), soma("SALDO", 134, 15, "QRExpr1", "SALDOACUM")}}}};
    t.rodape = QStringLiteral("RelRazao");
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    bandas.grupos[0]->forceNewPage = true;

    ReportBand &linha = bandas.dados->band();
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::CorRelatorio1);
    // Keeps the handler already on the band, since assigning beforePrint replaces it; the new one
    // runs it first so its work on the row still happens.
    auto anterior = linha.beforePrint;
    linha.beforePrint = [this, anterior](ReportBand &b, bool &imprime) {
        if (anterior)
            anterior(b, imprime);
        // Remembers the product for the footer, which looks up its closing balance by this number
        // rather than by wherever the rows stand at that moment.
        m_produtoAtual = m_linhas.value(QStringLiteral("NUMERO")).toLongLong();
        // The colour is set in both cases because the element is reused from row to row: without
        // the black, a row after a negative balance would stay red. Zero counts as black.
        if (ReportElement *s = b.element(QStringLiteral("QRExpr2")))
            s->color = m_linhas.value(QStringLiteral("SALDOACUM")).value<Decimal>() < Decimal() ? Qt::red : Qt::black;
    };
    bandas.grupos[0]->footerBand()->beforePrint = [this](ReportBand &b, bool &) {
        if (ReportElement *s = b.element(QStringLiteral("QRExpr1")))
            s->color = m_saldoFinal.value(m_produtoAtual) < Decimal() ? Qt::red : Qt::black;
    };

    colunaUsuario(false);
    if (ReportElement *u = element(QStringLiteral("QRLabel27")))
        u->text = QStringLiteral("Saida por");
    for (const char *q : Quantidades)
        if (ReportElement *e = element(QString::fromLatin1(q)))
            e->displayFormat = FormatoGuardado;

    beforePrint = [this](Report &) {
        aplicaFormatos();
        preparaLinhas();
    };
    // Closing makes the next output query again; m_linhas is kept, so linhas() still answers after
    // printing.
    afterPrint = [this](Report &) { Produtos.close(); };
}

bool TRelRazao::Abre(const QString &produto, const QDate &data1, const QDate &data2, int estoque)
{
    const auto pedido = PedidoProduto::valida(produto, data1, data2, estoque);
    if (!pedido)
        return false;
    AbreFiltro(pedido->filtro(), data1, data2, estoque,
               QStringLiteral("Razão de Produtos Estoque ") + QString::number(estoque));
    return true;
}

void TRelRazao::AbreFiltro(const QString &filtro, const QDate &data1, const QDate &data2, int estoque,
                           const QString &titulo)
{
    // preparaLinhas() opens the query only when it is inactive, so a dataset left open would print
    // the previous request's rows under the new title.
    Produtos.close();
    Produtos.setParam(QStringLiteral("PRODUTO"), filtro);
    Produtos.setParam(QStringLiteral("DATA1"), PedidoProduto::texto(data1));
    Produtos.setParam(QStringLiteral("DATA2"), PedidoProduto::texto(data2));
    Produtos.setParam(QStringLiteral("ESTOQUE"), estoque);
    m_mobilia.TituloPeriodo(titulo, data1, data2);
}

void TRelRazao::ControleMedicacoes(bool soPacientes, const std::function<void()> &saida)
{
    // Puts the layout back from a destructor, which runs on a normal return and while an exception
    // unwinds. It is declared before the first change, so a failure halfway through the setup is
    // undone as well.
    struct Restaura {
        TRelRazao &r;
        ~Restaura()
        {
            r.Produtos.close();
            r.mostraLayoutCompleto();
            r.colunaUsuario(false);
        }
    } restaura{*this};
    Produtos.close();
    colunaUsuario(true);
    for (const char *nome : SoPacientesOculta)
        if (ReportElement *e = element(QString::fromLatin1(nome)))
            e->visible = !soPacientes;
    // This text is used when preparaLinhas() opens the query, so the query must be closed by now.
    // Parameters and captions are not set here; the caller supplies them.
    Produtos.selectSql()[3] =
        soPacientes ? QStringLiteral("where cardex.cps > 0") : QStringLiteral("where cardex.data is not null");
    // The report has to be prepared inside this call: once it returns, restaura puts the default
    // filter and layout back.
    saida();
}

void TRelRazao::mostraLayoutCompleto()
{
    for (const char *nome : SoPacientesOculta)
        if (ReportElement *e = element(QString::fromLatin1(nome)))
            e->visible = true;
    Produtos.selectSql()[3] = Linha3Padrao;
}

// Switches the heading and the field together, so the two stay in step. AlignTop is added because
// the assignment replaces the vertical flag too.
void TRelRazao::colunaUsuario(bool numeroNota)
{
    if (ReportElement *u = element(QStringLiteral("QRLabel27")))
        u->text = numeroNota ? QStringLiteral("Nº Nota") : QStringLiteral("Usuário");
    if (ReportElement *c = element(QStringLiteral("w_Unitario5"))) {
        c->field = numeroNota ? QStringLiteral("NUMERONOTA") : QStringLiteral("NOMEUSUARIO");
        c->alignment = (numeroNota ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
    }
}

// Chooses the quantity mask by priority: the casaDecimal callback if set, else the stock dataset
// if it is open and has a row, else an empty text. An empty mask brings FormatoGuardado back, so
// one from an earlier output does not linger.
void TRelRazao::aplicaFormatos()
{
    QString casas;
    if (casaDecimal)
        casas = casaDecimal();
    else if (m_dados && m_dados->Estoque().active() && !m_dados->Estoque().isEmpty())
        casas = m_dados->Estoque().fieldByName("CASADECIMAL").asString();
    const QString formato = CasaDecimal::formatoQuantidade(casas);
    for (const char *q : Quantidades)
        if (ReportElement *e = element(QString::fromLatin1(q)))
            e->displayFormat = formato.isEmpty() ? FormatoGuardado : formato;
}

// Works in three steps: read the rows and collect the distinct keys they mention, look up names
// and numbers for those keys, then compute the balances and add the rows. Thus 500 movements by 3
// users ask for 3 user codes, plus those of the collectors.
void TRelRazao::preparaLinhas()
{
    if (!Produtos.active())
        Produtos.open();
    struct Linha {
        QVariantList valores;
        qint64 cps = 0, usuario = 0, indice = 0;
        QString tipo;
    };
    std::vector<Linha> lidas;
    QSet<qint64> pacientes, usuarios, entradas, saidas;
    const auto inteiro = [](Field &f) { return f.isNull() ? qint64(0) : f.asLargeInt(); };
    Field &fNumero = Produtos.fieldByName("NUMERO");
    Field &fNome = Produtos.fieldByName("NOME_PROD");
    Field &fTipoMov = Produtos.fieldByName("TIPOMOV");
    Field &fIndice = Produtos.fieldByName("INDICE");
    Field &fData = Produtos.fieldByName("DATA");
    Field &fHora = Produtos.fieldByName("HORA");
    Field &fCCusto = Produtos.fieldByName("CCUSTO");
    Field &fNomeCC = Produtos.fieldByName("A_NOME");
    Field &fCps = Produtos.fieldByName("CPS");
    Field &fQtde = Produtos.fieldByName("QUANTIDADE");
    Field &fUsuario = Produtos.fieldByName("USUARIO");
    Field &fTipo = Produtos.fieldByName("TIPO");
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        Linha l;
        l.tipo = fTipo.asString().trimmed();
        l.cps = inteiro(fCps);
        l.usuario = inteiro(fUsuario);
        l.indice = inteiro(fIndice);
        l.valores = {fNumero.value(),  fNome.value(), fTipoMov.value(), fIndice.value(),
                     fData.value(),    fHora.value(), fCCusto.value(),  fNomeCC.value(),
                     fCps.value(),     fQtde.value(), fUsuario.value(), fTipo.value()};
        if (l.cps > 0)
            pacientes.insert(l.cps);
        if (l.usuario != 0)
            usuarios.insert(l.usuario);
        // INDICE points into entra1 for an entry and into SAIDA1 for an exit, so number 50 can
        // mean two documents and the keys go into separate sets.
        if (!fIndice.isNull()) {
            if (l.tipo == u"E")
                entradas.insert(l.indice);
            else if (l.tipo == u"S")
                saidas.insert(l.indice);
        }
        lidas.push_back(std::move(l));
    }
    Transaction &trZelva = Produtos.transaction();
    const auto nomesPacientes = NomesPorChave(
        m_trFatura,
        QStringLiteral("select cps1.codigocps, paciente.a_nome from cps1 inner join paciente on "
                       "(cps1.codigopac=paciente.codigopac)"),
        QStringLiteral("cps1.codigocps"), pacientes);
    const auto notas =
        NomesPorChave(trZelva, QStringLiteral("select numero, numeronf from entra1"), QStringLiteral("numero"), entradas);
    QHash<qint64, qint64> assinaturas;
    {
        // Signatures come before the user names because the collectors' codes join usuarios first;
        // one lookup then serves both the user and the Retirou columns.
        const auto lidasAss = NomesPorChave(trZelva, QStringLiteral("SELECT CODSAIDA, ASSINATURA1 FROM SAIDA1"),
                                            QStringLiteral("CODSAIDA"), saidas, QStringLiteral("ASSINATURA1 IS NOT NULL"));
        for (auto it = lidasAss.cbegin(); it != lidasAss.cend(); ++it) {
            bool ok = false;
            // A signature that is not a number, or is 0, leaves the collector blank.
            const qint64 codigo = it.value().toLongLong(&ok);
            if (ok && codigo != 0) {
                assinaturas.insert(it.key(), codigo);
                usuarios.insert(codigo);
            }
        }
    }
    const auto nomesUsuarios =
        NomesPorChave(m_trFatura, QStringLiteral("select codigo, a_nome from usuarios"), QStringLiteral("codigo"), usuarios);

    m_linhas.clear();
    m_saldoFinal.clear();
    qint64 produto = 0;
    bool primeira = true;
    Decimal acumulado;
    for (Linha &l : lidas) {
        const qint64 p = l.valores.at(0).toLongLong();
        // The balance restarts when the product number differs from the row before. For one
        // product, entry 10, exit 4 and return 1 give 10, 6 and 7.
        if (primeira || p != produto)
            acumulado = Decimal();
        primeira = false;
        produto = p;
        const Decimal q = Convert::toDecimal(l.valores.at(9));
        QVariant entrada, saida, devolucao, nomeTipo, numeroNota;
        // The quantity adds to the balance unless the row is an exit; a return (D) therefore
        // counts back in.
        Decimal saldo = q;
        if (l.tipo == u"E") {
            entrada = QVariant::fromValue(q);
            numeroNota = notas.value(l.indice);
            nomeTipo = NomeTipoEntrada(l.valores.at(2).toString());
        } else if (l.tipo == u"S") {
            saida = QVariant::fromValue(q);
            saldo = -q;
        }
        if (l.tipo == u"D")
            devolucao = QVariant::fromValue(q);
        acumulado += saldo;
        // Overwritten on each row, so the product's last row leaves its closing balance.
        m_saldoFinal.insert(p, acumulado);
        // The kind is checked too, since an entry can carry the same INDICE as a signed exit.
        const QString retirou = l.tipo == u"S" && assinaturas.contains(l.indice)
                                    ? nomesUsuarios.value(assinaturas.value(l.indice))
                                    : QString();
        // Follows the ten computed columns declared in the constructor, in that order; a shifted
        // value would print under another heading.
        l.valores << entrada << saida << devolucao << QVariant::fromValue(saldo) << nomeTipo << numeroNota
                  << QVariant::fromValue(acumulado) << (l.cps > 0 ? nomesPacientes.value(l.cps) : QString())
                  << nomesUsuarios.value(l.usuario) << retirou;
        m_linhas.addRow(l.valores);
    }
    m_linhas.first();
}
