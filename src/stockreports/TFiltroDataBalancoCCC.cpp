#include "stockreports/TFiltroDataBalancoCCC.h"

#include "stockreports/CondicoesFiltroData.h"
#include "stockreports/FiltroConsumoCC.h"
#include "stockreports/TBalancoEstoqueCCC.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "core/VerificaAcesso.h"
#include "data/Dataset.h"

#include <stdexcept>

namespace {

QString n(const char *nome) { return QString::fromLatin1(nome); }

TDados &dadosDoSistema()
{
    TDados *d = ContextoSistema::atual().dados;
    if (!d)
        throw std::logic_error("TFiltroDataBalancoCCC: the central data module does not exist yet");
    return *d;
}

} // namespace

TFiltroDataBalancoCCC::TFiltroDataBalancoCCC(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent)
    : FiltroRelatorio(dados, tabFiltroZelva, nullptr, parent)
{
    Caption = QStringLiteral("Consumo");
    ParametroUsuario = [](const QString &nome) { return LeParametroUsuario(nome, QStringLiteral("main")); };
    Acesso = [](const QString &programa, const QString &tipo) { return VerificaAcesso(programa, 0, 0, -1, tipo); };

    using T = FaixaFiltro::Tipo;
    adicionaFaixa(T::Custos);
    adicionaFaixa(T::Classe);
    adicionaFaixa(T::Grupo);
    const auto cx = [this](const char *grupo, const char *nome, const QString &caption, bool marcado) {
        adicionaCaixa(n(grupo), n(nome), caption, marcado, true);
    };
    cx("w_Datas", "cbCustoGeral", QStringLiteral("Custo Geral"), false);
    cx("w_Datas", "Cb_ConsumoCPS", QStringLiteral(" Consumo de CPS"), false);
    cx("Grupo", "cbCCIH", QStringLiteral("CCIH"), false);
    cx("Grupo", "cbControlado", QStringLiteral("Controlado"), false);
    cx("Grupo", "cbAtivo", QStringLiteral("So Ativos"), false);
    cx("Grupo", "cbantibiotico", QStringLiteral("Antibióticos"), false);
    cx("w_Outras", "ExibeClasse", QStringLiteral("Exibir as Classes"), true);
    cx("w_Outras", "ExibirGrupos", QStringLiteral("Exibir Grupos"), false);
    cx("w_Outras", "ExibeSubGrupo", QStringLiteral("Exibir Sub-grupos"), false);

    GrupoVisivel = true;
    w_OutrasVisivel = true;
    w_TodosEstoques = true;
    w_ZebraVisivel = false;
    ComboBox1Itens = ItensTipoSaida();
    DatasIniciais();
}

TFiltroDataBalancoCCC::TFiltroDataBalancoCCC(QObject *parent)
    : TFiltroDataBalancoCCC(dadosDoSistema(), ContextoSistema::atual().tabFiltroZelva, parent)
{
}

TFiltroDataBalancoCCC::~TFiltroDataBalancoCCC() = default;

bool TFiltroDataBalancoCCC::marcada(const QString &nome) const { return FiltroConsumoCC::marcada(*this, nome); }
void TFiltroDataBalancoCCC::mostra(const QString &nome, bool visivel) { FiltroConsumoCC::mostra(*this, nome, visivel); }
void TFiltroDataBalancoCCC::marca(const QString &nome, bool marcado) { FiltroConsumoCC::marca(*this, nome, marcado); }

void TFiltroDataBalancoCCC::FormShow()
{
    ComboBox1Itens = ItensTipoSaida();
    ComboBox1 = 1;
    mostra(n("cbCustoGeral"), !w_TodosEstoques);
    GrupoUnidadeEstoqueVisivel = Acesso && Acesso(QStringLiteral("Imprimir todos os Inventários"), QStringLiteral("P"));
    emit alterado();
}

void TFiltroDataBalancoCCC::FormActivate()
{
    mostra(n("Cb_ConsumoCPS"), true);
    FiltroRelatorio::FormActivate();
}

void TFiltroDataBalancoCCC::w_TodosEstoquesClick(bool marcado)
{
    FiltroRelatorio::w_TodosEstoquesClick(marcado);
    marca(n("cbCustoGeral"), false);
    mostra(n("cbCustoGeral"), !marcado);
    emit alterado();
}

void TFiltroDataBalancoCCC::CaixaClick(const QString &nome, bool marcado)
{
    FiltroRelatorio::CaixaClick(nome, marcado);
    if (nome == u"ExibeClasse" && !marcado)
        marca(n("ExibirGrupos"), false);
    emit alterado();
}

std::optional<QString> TFiltroDataBalancoCCC::LinhaFiltro()
{
    // the code goes into the query's text: only a whole number passes
    const std::optional<int> produto = CheckBox4 ? std::optional<int>(0) : FiltroConsumoCC::Inteiro(w_Codigo);
    if (!produto) {
        Prompter::current().information(QStringLiteral("Favor selecionar um produto"));
        emit focoPedido(n("w_Codigo"));
        return std::nullopt;
    }
    QStringList c;
    if (!CheckBox4)
        c << QStringLiteral("B.codigomm=") + QString::number(*produto);
    if (ComboBox1 == 1)
        c << QStringLiteral("(B.tiposaida<>'9') and (NOT (B.saida>0 and B.tiposaida in "
                            "('2','4','5','8','A','B','C','D','E')))");
    else if (ComboBox1 >= 2 && ComboBox1 < ComboBox1Itens.size())
        c << QStringLiteral("B.tiposaida='") + ComboBox1Itens[ComboBox1].left(1) + u'\'';
    if (marcada(n("cbCCIH")))
        c << QStringLiteral("(P.ccih='S')");
    if (marcada(n("cbAtivo")))
        c << QStringLiteral("((P.ativo='S') or (P.ativo is null))");
    if (marcada(n("cbControlado")))
        c << QStringLiteral("(P.controlado='S')");
    if (marcada(n("cbantibiotico")))
        c << QStringLiteral("(P.antibiotico='S')");
    if (const FaixaFiltro *g = faixa(FaixaFiltro::Tipo::Grupo); g && !g->Todos)
        c << QStringLiteral("(P.grupo between %1 and %2)").arg(g->inteiro1()).arg(g->inteiro2());
    if (marcada(n("Cb_ConsumoCPS")))
        c << QStringLiteral("codigocps>0");
    QString w;
    for (qsizetype i = 0; i < c.size(); ++i)
        w += (i == 0 ? QStringLiteral("WHERE ") : QStringLiteral(" and ")) + c[i];
    return w;
}

QString TFiltroDataBalancoCCC::Ordenacao() const
{
    if (w_Resumo)
        return QStringLiteral("ORDER BY C.nome, G1.a_nome, P.a_nome");
    const bool classes = marcada(n("ExibeClasse")), grupos = marcada(n("ExibirGrupos")),
               subgrupos = marcada(n("ExibeSubGrupo"));
    if (grupos && classes && subgrupos)
        return QStringLiteral("ORDER BY C.NOME, G1.A_NOME, G2.A_NOME, P.A_NOME");
    if (grupos && classes)
        return QStringLiteral("ORDER BY C.NOME, G1.A_NOME, P.A_NOME");
    if (classes)
        return QStringLiteral("ORDER BY C.NOME, P.A_NOME");
    return QStringLiteral("ORDER BY P.A_NOME");
}

TBalancoEstoqueCCC &TFiltroDataBalancoCCC::Relatorio()
{
    if (!m_relatorio) {
        ContextoSistema &ctx = ContextoSistema::atual();
        if (!ctx.sgbd)
            throw std::logic_error("TFiltroDataBalancoCCC: no databases");
        m_relatorio = std::make_unique<TBalancoEstoqueCCC>(ctx.sgbd->TransZelva(), &dados());
    }
    return *m_relatorio;
}

Report *TFiltroDataBalancoCCC::PreparaRelatorio(int Tag, OpcoesSaida &opcoes)
{
    Q_UNUSED(Tag);
    if (!ValidaProduto())
        return nullptr;
    const std::optional<QString> filtro = LinhaFiltro();
    if (!filtro)
        return nullptr;

    TBalancoEstoqueCCC &rel = Relatorio();
    if (TipoEmpresa)
        rel.TipoEmpresa = TipoEmpresa;
    rel.Produtos.close();
    rel.Lista = !w_Resumo;
    rel.QRLabel2.clear();
    if (ComboBox1 >= 2 && ComboBox1 < ComboBox1Itens.size())
        rel.QRLabel2 = ComboBox1Itens[ComboBox1] + u'.';
    QStringList &sql = rel.Produtos.selectSql();
    sql = TBalancoEstoqueCCC::LinhasPadrao;
    sql[6] = *filtro;
    sql[8] = Ordenacao();

    FiltroConsumoCC::DefineParametros(*this, rel.Produtos);
    const int estoque = EstoqueEscolhido();
    // a single stock is costed at its own average costs, never at an earlier run's choice
    rel.PrecoUltimaCompra = FiltroConsumoCC::UltimaCompra(estoque, ParametroUsuario);
    rel.CustoGeral = marcada(n("cbCustoGeral"));
    rel.w_Titulo = FiltroConsumoCC::Titulo(*this, estoque);
    rel.ExibeClasse = marcada(n("ExibeClasse"));
    rel.ExibirGrupos = marcada(n("ExibirGrupos"));
    rel.ExibeSubGrupo = marcada(n("ExibeSubGrupo"));
    rel.w_DataInicial = DataCurta(w_Data1);
    rel.w_DataFinal = DataCurta(w_Data2);
    const FaixaFiltro &custo = *faixa(FaixaFiltro::Tipo::Custos);
    rel.x_Classe1 = QString::number(custo.inteiro1());
    rel.x_Classe2 = QString::number(custo.inteiro2());
    rel.Produtos.open();
    opcoes.arquivoPdf = QStringLiteral("Consumo");
    return &rel;
}
