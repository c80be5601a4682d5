/*
 * Keeps the state behind a report filter dialog and carries an output click from that state to a
 * destination. FormActivate() reopens the lookups and presets the keys, the FiltroRelatorio
 * handlers then change state and report it through alterado, and BotaoSaidaClick() checks the
 * period, has PreparaRelatorio() fill a report and passes it to Saida(). A FaixaFiltro does not
 * own its two datasets; it reads the bounds of its range from whatever rows they hold at that
 * moment. Pickers copy the module pointers when they are added, so setTabFiltro() has to come
 * before adicionaFaixa(), and setSaida() before the first output.
 */
#include "reportkit/FiltroRelatorio.h"

#include "reportkit/ExportaRelatorioTxt.h"

#include "reportkit/MobiliaRelatorio.h"
#include "report/Report.h"
#include "report/ReportDocument.h"

#include "core/ContextoSistema.h"
#include "core/FuncoesData.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "core/TTabFiltro.h"
#include "core/TTabFiltroFin.h"
#include "core/TTabFiltroZelva.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "base/Prompter.h"
#include "base/Recusa.h"

#include <stdexcept>

// ---------------------------------------------------------------- FaixaFiltro

FaixaFiltro::FaixaFiltro(Tipo tipo, Dataset *inferior, Dataset *superior, const QString &campoChave,
                         const QString &campoNome, std::function<bool()> abre, bool chavesSoAoMarcar)
    : m_tipo(tipo), m_inferior(inferior), m_superior(superior), m_campoChave(campoChave), m_campoNome(campoNome),
      m_abre(std::move(abre)), m_chavesSoAoMarcar(chavesSoAoMarcar)
{
}

// Rebuilds the list only; chave1 and chave2 stay as they are until Preenche() runs. The old rows
// are dropped first, so a pair that cannot be opened leaves an empty list and not a stale one.
bool FaixaFiltro::Abre()
{
    m_itens.clear();
    if (!m_inferior || !m_superior || !m_abre || !m_abre())
        return false;
    Dataset &ds = *m_inferior;
    // The two field references are taken once and read again for each row, so they give the values
    // of the row the dataset stands on.
    const Field &chave = ds.fieldByName(m_campoChave);
    const Field &nome = ds.fieldByName(m_campoNome);
    for (ds.first(); !ds.eof(); ds.next())
        m_itens.push_back({chave.value(), nome.asString()});
    ds.first();
    return true;
}

// Moves the dataset's cursor to the end it reads, although the method is const. A missing, closed
// or empty dataset gives an invalid QVariant, which inteiro() later refuses.
QVariant FaixaFiltro::chaveDe(Dataset *ds, bool ultima) const
{
    if (!ds || !ds->active() || ds->isEmpty())
        return {};
    ultima ? ds->last() : ds->first();
    return ds->fieldByName(m_campoChave).value();
}

QVariant FaixaFiltro::primeiraChave() const
{
    return chaveDe(m_inferior, false);
}

// Comes from the upper dataset, while the rows of the list come from the lower one; both have to
// be open for a full range.
QVariant FaixaFiltro::ultimaChave() const
{
    return chaveDe(m_superior, true);
}

// Each edit repeats its key as text. With no key the edit is cleared, so no code from an earlier
// range stays behind.
void FaixaFiltro::Preenche()
{
    chave1 = primeiraChave();
    chave2 = ultimaChave();
    codigo1 = chave1.isValid() ? chave1.toString() : QString();
    codigo2 = chave2.isValid() ? chave2.toString() : QString();
}

void FaixaFiltro::TodosClick(bool marcado)
{
    Todos = marcado;
    m_habilitadaPor.reset();
    // With m_chavesSoAoMarcar, unticking keeps the keys already there; without it, both ticking
    // and unticking put the first and last key back.
    if (marcado || !m_chavesSoAoMarcar)
        Preenche();
}

void FaixaFiltro::CaixaDoHandlerClick(bool marcado)
{
    if (marcado || !m_chavesSoAoMarcar)
        Preenche();
    m_habilitadaPor = !marcado;
}

// Blank text gives an invalid key, " 12 " gives the integer 12, and "12a" stays as the text typed.
// A number too large for int, such as 3000000000, also stays text and is refused later by
// inteiro().
QVariant FaixaFiltro::chaveDoTexto(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? QVariant(n) : QVariant(texto);
}

// The edit keeps the text exactly as typed while the key is normalised: "007" stays "007" in
// codigo1 and becomes 7 in chave1. Nothing is looked up here, so a code the table lacks is
// accepted.
void FaixaFiltro::SaiCodigo1(const QString &texto)
{
    codigo1 = texto;
    chave1 = chaveDoTexto(texto);
}

void FaixaFiltro::SaiCodigo2(const QString &texto)
{
    codigo2 = texto;
    chave2 = chaveDoTexto(texto);
}

void FaixaFiltro::EscolheItem1(int indice)
{
    // An index outside the list, such as -1 for a combo without a selection, changes neither key
    // nor edit.
    if (indice < 0 || indice >= int(m_itens.size()))
        return;
    chave1 = m_itens[size_t(indice)].chave;
    codigo1 = chave1.toString();
}

void FaixaFiltro::EscolheItem2(int indice)
{
    if (indice < 0 || indice >= int(m_itens.size()))
        return;
    chave2 = m_itens[size_t(indice)].chave;
    codigo2 = chave2.toString();
}

// Compares keys as 64-bit integers, so a key held as the text "12" still finds the row whose key
// is the number 12. With duplicate keys the first row wins.
int FaixaFiltro::indiceDe(const QVariant &chave) const
{
    if (!chave.isValid())
        return -1;
    bool ok = false;
    const qlonglong n = chave.toLongLong(&ok);
    // Without this test a text such as "abc" would convert to 0 and select a row whose key is 0.
    if (!ok)
        return -1;
    for (size_t i = 0; i < m_itens.size(); ++i)
        if (m_itens[i].chave.toLongLong() == n)
            return int(i);
    return -1;
}

// Converts through the key's text, so 12.5 is refused; a direct QVariant conversion would round
// it. An invalid key leaves ok false and throws as well, with nothing between the quotes of the
// message.
int FaixaFiltro::inteiro(const QVariant &chave)
{
    bool ok = false;
    const int n = chave.isValid() ? chave.toString().trimmed().toInt(&ok) : 0;
    if (!ok)
        throw DataError(QStringLiteral("'%1' não é um valor inteiro válido").arg(chave.toString()));
    return n;
}

// ---------------------------------------------------------------- FiltroRelatorio

const QStringList FiltroRelatorio::ItensIntervalo = TextosIntervalo();

namespace {

// Runs while the delegating constructor's arguments are evaluated, so a missing data module throws
// before any part of the filter is built.
TDados &dadosDoSistema()
{
    TDados *d = ContextoSistema::atual().dados;
    if (!d)
        throw std::logic_error("FiltroRelatorio: the central data module does not exist yet");
    return *d;
}

} // namespace

FiltroRelatorio::FiltroRelatorio(TDados &dados, TTabFiltroZelva *tabFiltroZelva, TTabFiltroFin *tabFiltroFin,
                                 QObject *parent)
    : QObject(parent), m_dados(dados), m_tabZelva(tabFiltroZelva), m_tabFin(tabFiltroFin)
{
    // Has to be set before DatasIniciais(), which calls it; an empty std::function would throw
    // there. Replacing Hoje later does not move the dates until DatasIniciais() or a preset runs
    // again.
    Hoje = [] { return QDate::currentDate(); };
    DatasIniciais();
    // Only prepared here, not opened: the query first runs in leEstoques(), so building a dialog
    // does not read the stock table.
    m_estoques = std::make_unique<Dataset>(dados.sgbd().TransZelva());
    m_estoques->setObjectName(QStringLiteral("Estoques"));
    // In SQL a null ATIVO does not satisfy <> 'N', so such a stock is left out along with the
    // inactive ones.
    m_estoques->setSelectSql(
        QStringLiteral("SELECT ESTOQUE, A_NOME\nFROM ESTOQUE \nWHERE ATIVO <> 'N'\nORDER BY ESTOQUE\nASC"));
    m_estoques->setReadOnly(true);
}

FiltroRelatorio::FiltroRelatorio(QObject *parent)
    : FiltroRelatorio(dadosDoSistema(), ContextoSistema::atual().tabFiltroZelva, ContextoSistema::atual().tabFiltroFin,
                      parent)
{
    // Set in the body because a delegating constructor cannot initialise members itself. The other
    // constructor leaves m_tab null until setTabFiltro() is called.
    m_tab = ContextoSistema::atual().tabFiltro;
}

FiltroRelatorio::~FiltroRelatorio() = default;

void FiltroRelatorio::DatasIniciais()
{
    const QDate hoje = Hoje();
    // On 15/03/2024 the period becomes 01/03/2024 to 14/04/2024: the first day of the month, and
    // 30 days counted from today and not from that first day.
    w_Data1 = QDate(hoje.year(), hoje.month(), 1);
    w_Data2 = hoje.addDays(30);
    // The box shows the first preset, "Hoje", as every report filter opens; only choosing a
    // preset moves the dates, and the period printed is always the two dates.
    w_Intervalo = 0;
}

void FiltroRelatorio::w_IntervaloChange(int indice)
{
    w_Intervalo = indice;
    // Read once so that both ends of the period are worked out from the same day, even when
    // midnight passes between the two calls.
    const QDate hoje = Hoje();
    const QDate inicio = DataInicialIntervalo(indice, hoje);
    const QDate fim = DataFinalIntervalo(indice, hoje);
    // The dates move together or not at all. A preset that lacks either date leaves the current
    // period in place, though w_Intervalo still takes the new index.
    if (inicio.isValid() && fim.isValid()) {
        w_Data1 = inicio;
        w_Data2 = fim;
    }
    emit alterado();
}

// ---- range pickers

FaixaFiltro &FiltroRelatorio::adicionaFaixa(FaixaFiltro::Tipo tipo)
{
    // There is at most one picker per type, so a repeated call keeps the keys and the changes a
    // dialog made to the existing one.
    if (FaixaFiltro *f = faixa(tipo))
        return *f;
    using T = FaixaFiltro::Tipo;
    // Local copies for the lambdas below to capture by value. A picker thus keeps the module it
    // was created with, and a later setTabFiltro() does not reach it.
    TTabFiltroZelva *z = m_tabZelva;
    TTabFiltroFin *fin = m_tabFin;
    TTabFiltro *tab = m_tab;
    std::unique_ptr<FaixaFiltro> f;
    switch (tipo) {
    case T::Custos:
        // Without the module both datasets are null and the opener answers false, so the picker
        // still exists but has no rows and no keys. The other cases follow the same pattern.
        f = std::make_unique<FaixaFiltro>(tipo, z ? z->Custos1() : nullptr, z ? z->Custos2() : nullptr,
                                          QStringLiteral("CCUSTO"), QStringLiteral("A_NOME"),
                                          [z] { return z && z->AbreTabelaCustos(); }, false);
        f->Legenda = QStringLiteral(" Centro de Custo");
        // Fills the first six names in the order Nomes declares them; the captions left out keep
        // their defaults, "Inicial" and "Final".
        f->nomes = {"w_Custo", "w_Custo1", "w_Custo2", "edCusto1", "edCusto2", "CheckBox2"};
        break;
    case T::Classe:
        f = std::make_unique<FaixaFiltro>(tipo, z ? z->Classe1() : nullptr, z ? z->Classe2() : nullptr,
                                          QStringLiteral("CLASSE"), QStringLiteral("NOME"),
                                          [z] { return z && z->AbreTabelaClasse(); }, false);
        f->Legenda = QStringLiteral(" Tipo de Produtos ");
        f->nomes = {"w_Tipos", "w_Classe1", "w_Classe2", "edClasse1", "edClasse2", "CheckBox1"};
        break;
    case T::Grupo:
        f = std::make_unique<FaixaFiltro>(tipo, z ? z->Grupo1() : nullptr, z ? z->Grupo2() : nullptr,
                                          QStringLiteral("A_GRUPO"), QStringLiteral("A_NOME"),
                                          [z] { return z && z->AbreTabelaGrupo1(); }, true);
        f->Legenda = QStringLiteral(" Grupo de Produtos ");
        f->nomes = {"w_SubGrupo", "w_SubGrupo1", "w_SubGrupo2", "edsubgrupo1", "edsubgrupo2", "CheckBox5"};
        break;
    case T::SubGrupo:
        f = std::make_unique<FaixaFiltro>(tipo, z ? z->SubGrupo1() : nullptr, z ? z->SubGrupo2() : nullptr,
                                          QStringLiteral("A_GRUPO"), QStringLiteral("A_NOME"),
                                          [z] { return z && z->AbreTabelaGrupo1(); }, true);
        f->Legenda = QStringLiteral(" Sub-Grupo de Produtos ");
        f->nomes = {"GroupBox1", "DBLookupComboBox1", "DBLookupComboBox2", "Edit1", "Edit2", "CheckBox6"};
        break;
    case T::Depto:
        f = std::make_unique<FaixaFiltro>(tipo, fin ? fin->Depto1() : nullptr, fin ? fin->Depto2() : nullptr,
                                          QStringLiteral("DEPTO"), QStringLiteral("A_NOME"),
                                          [fin] { return fin && fin->AbreTabelaDepto(); }, false);
        f->Legenda = QStringLiteral(" Departamento ");
        f->nomes = {"w_Depto", "w_Depto1", "w_Depto2", "edDepto1", "edDepto2", "cbTodosDepto"};
        break;
    case T::Natureza:
        f = std::make_unique<FaixaFiltro>(tipo, fin ? fin->Natureza1() : nullptr, fin ? fin->Natureza2() : nullptr,
                                          QStringLiteral("CUSTOS"), QStringLiteral("A_NOME"),
                                          [fin] { return fin && fin->AbreTabelaNatureza(); }, false);
        f->Legenda = QStringLiteral(" Natureza ");
        f->nomes = {"w_Natureza", "w_Natureza1", "w_Natureza2", "edNatureza1", "edNatureza2", "cbTodosNatureza"};
        break;
    case T::Contas:
        f = std::make_unique<FaixaFiltro>(tipo, fin ? fin->Contas1() : nullptr, fin ? fin->Contas2() : nullptr,
                                          QStringLiteral("CONTA"), QStringLiteral("A_NOME"),
                                          [fin] { return fin && fin->AbreTabelaContas(); }, false);
        f->Legenda = QStringLiteral(" Conta ");
        f->nomes = {"w_Contas", "w_Conta1", "w_Conta2", "edConta1", "edConta2", "cbTodasContas"};
        break;
    case T::CliFor:
        f = std::make_unique<FaixaFiltro>(tipo, fin ? fin->CliFor1() : nullptr, fin ? fin->CliFor2() : nullptr,
                                          QStringLiteral("FORNECEDOR"), QStringLiteral("NOME"),
                                          [fin] { return fin && fin->AbreTabelaCliFor(); }, false);
        f->Legenda = QStringLiteral(" Cliente/Fornecedor ");
        f->nomes = {"w_CliFor", "w_CliFor1", "w_CliFor2", "edCliFor1", "edCliFor2", "cbTodosCliFor"};
        break;
    case T::Convenio:
        f = std::make_unique<FaixaFiltro>(
            tipo, tab ? tab->Convenio1() : nullptr, tab ? tab->Convenio2() : nullptr, QStringLiteral("CONVENIO"),
            QStringLiteral("A_NOME"),
            [tab] {
                // AbreFaixa() takes references, so both datasets are checked before they are
                // dereferenced. Its outcome is not a bool here, hence the explicit true; a
                // database error leaves as an exception.
                if (!tab || !tab->Convenio1() || !tab->Convenio2())
                    return false;
                TTabFiltro::AbreFaixa(*tab->Convenio1(), *tab->Convenio2());
                return true;
            },
            true);
        f->Legenda = QStringLiteral("Convênio ");
        f->nomes = {"w_Convenio", "w_Convenio1", "w_Convenio2", "edConvenio1", "edConvenio2", "cbTodosConvenio"};
        break;
    case T::Medicos:
        f = std::make_unique<FaixaFiltro>(tipo, tab ? tab->Medico1() : nullptr, tab ? tab->Medico2() : nullptr,
                                          QStringLiteral("A_MEDICOS"), QStringLiteral("A_NOME"),
                                          [tab] { return tab && tab->AbreTabelaMedicos(); }, true);
        f->Legenda = QStringLiteral(" Profissional ");
        // This picker also replaces the two captions before the edits, which are the last members
        // of Nomes.
        f->nomes = {"w_Profissional", "w_Medico1", "w_Medico2", "edMedico1", "edMedico2", "cbTodosMedicos",
                    QStringLiteral("De"), QStringLiteral("Até")};
        break;
    }
    // Held by pointer so that references handed out earlier stay valid when the vector grows.
    m_faixas.push_back(std::move(f));
    return *m_faixas.back();
}

FaixaFiltro *FiltroRelatorio::faixa(FaixaFiltro::Tipo tipo) const
{
    for (const auto &f : m_faixas)
        if (f->tipo() == tipo)
            return f.get();
    return nullptr;
}

int FiltroRelatorio::InteiroFaixa(const FaixaFiltro &faixa, bool primeiro)
{
    const QVariant chave = primeiro ? faixa.chaveInicial() : faixa.chaveFinal();
    bool ok = false;
    const int valor = chave.toString().trimmed().toInt(&ok);
    if (!ok) {
        // The focus request goes out before recusa() is called, so the dialog hears about it
        // whatever recusa() does to the flow.
        emit focoPedido(primeiro ? faixa.nomes.edit1 : faixa.nomes.edit2);
        recusa(Prompter::Kind::Warning, QStringLiteral("Código inválido em \"%1\": '%2' não é um número inteiro")
                                            .arg(faixa.Legenda.trimmed(), chave.toString()));
    }
    return valor;
}

// ---- product

void FiltroRelatorio::CheckBox4Click(bool marcado)
{
    CheckBox4 = marcado;
    emit alterado();
}

// Blank text is stored and nothing else changes: the combo's key, the dataset and the list stay as
// they were. A code that is not a whole number throws from inteiro() before the dataset is closed,
// with w_Codigo already holding the typed text.
void FiltroRelatorio::w_CodigoExit(const QString &texto)
{
    w_Codigo = texto;
    if (texto.trimmed().isEmpty()) {
        emit alterado();
        return;
    }
    // Only a whole number, bound, goes into the shared dataset's condition: typed text never
    // reaches the statement, and the combo keeps its product when the code is refused.
    const int codigo = FaixaFiltro::inteiro(texto);
    Dataset &produtos = m_dados.Produtos();
    produtos.close();
    QStringList &sql = produtos.selectSql();
    // The condition lives in the second line of the statement, so the list is padded until index 1
    // exists; lines after it are kept.
    while (sql.size() < 2)
        sql << QString();
    sql[1] = QStringLiteral("where numero = :NUMERO");
    produtos.setParam(QStringLiteral("NUMERO"), codigo);
    produtos.open();
    // Set even when the query found no product; indiceProduto() then gives -1 and the combo shows
    // no selection while the code is kept.
    w_CodInicial = codigo;
    AtualizaProdutos();
    emit alterado();
}

// Unlike w_CodigoExit(), this leaves the dataset alone, so the combo keeps its whole list after a
// pick.
void FiltroRelatorio::w_CodInicialClick(int indice)
{
    if (indice < 0 || indice >= int(m_itensProduto.size()))
        return;
    w_CodInicial = m_itensProduto[size_t(indice)].chave;
    w_Codigo = w_CodInicial.toString();
    emit alterado();
}

// Opens the dataset only when it is closed and otherwise lists it as it stands, including a
// condition set by w_CodigoExit().
void FiltroRelatorio::AtualizaProdutos()
{
    m_itensProduto.clear();
    Dataset &produtos = m_dados.Produtos();
    if (!produtos.active())
        produtos.open();
    // The dataset is shared with the rest of the program, so the current row is remembered and put
    // back after the loop.
    const int linha = produtos.recNo();
    const Field &numero = produtos.fieldByName("NUMERO");
    const Field &nome = produtos.fieldByName("A_NOME");
    for (produtos.first(); !produtos.eof(); produtos.next())
        m_itensProduto.push_back({numero.value(), nome.asString()});
    if (linha > 0 && !produtos.isEmpty())
        produtos.setRecNo(linha);
}

int FiltroRelatorio::indiceProduto() const
{
    // An invalid QVariant converts to 0, so without this test an unset key would match a product
    // numbered 0.
    if (!w_CodInicial.isValid())
        return -1;
    for (size_t i = 0; i < m_itensProduto.size(); ++i)
        if (m_itensProduto[i].chave.toLongLong() == w_CodInicial.toLongLong())
            return int(i);
    return -1;
}

// Checks only that some code was typed, not that it is a number or that the product exists.
bool FiltroRelatorio::ValidaProduto()
{
    if (CheckBox4 || !w_Codigo.trimmed().isEmpty())
        return true;
    Prompter::current().information(QStringLiteral("Favor selecionar um produto"));
    emit focoPedido(QStringLiteral("w_Codigo"));
    return false;
}

// ---- stock

Dataset &FiltroRelatorio::Estoques()
{
    if (!m_estoques)
        throw DataError(QStringLiteral("O banco de dados do estoque não está configurado."));
    return *m_estoques;
}

void FiltroRelatorio::leEstoques()
{
    m_itensEstoque.clear();
    if (!m_estoques)
        return;
    Dataset &ds = *m_estoques;
    // Closing first makes open() run the query again, so the list shows the stocks as they are
    // now.
    ds.close();
    ds.open();
    const Field &estoque = ds.fieldByName("ESTOQUE");
    const Field &nome = ds.fieldByName("A_NOME");
    for (ds.first(); !ds.eof(); ds.next())
        m_itensEstoque.push_back({estoque.value(), nome.asString()});
    ds.first();
}

int FiltroRelatorio::indiceEstoque() const
{
    if (!w_Estoque.isValid())
        return -1;
    for (size_t i = 0; i < m_itensEstoque.size(); ++i)
        if (m_itensEstoque[i].chave.toInt() == w_Estoque.toInt())
            return int(i);
    return -1;
}

void FiltroRelatorio::w_EstoqueClick(int indice)
{
    if (indice < 0 || indice >= int(m_itensEstoque.size()))
        return;
    w_Estoque = m_itensEstoque[size_t(indice)].chave;
    emit alterado();
}

// The order decides: w_TodosEstoques wins over a chosen stock, and a stock left in w_Estoque
// counts only while its group is visible. With the group hidden the answer is w_NumFarmacia.
int FiltroRelatorio::EstoqueEscolhido() const
{
    if (w_TodosEstoques)
        return 0;
    if (GrupoUnidadeEstoqueVisivel && w_Estoque.isValid())
        return w_Estoque.toInt();
    return m_dados.w_NumFarmacia;
}

// ---- options

void FiltroRelatorio::w_ResumoClick(bool marcado)
{
    w_Resumo = marcado;
    emit alterado();
}

void FiltroRelatorio::w_TodosEstoquesClick(bool marcado)
{
    w_TodosEstoques = marcado;
    emit alterado();
}

// The name is the key: adding it again returns the existing box and ignores the new group,
// caption, tick and visibility.
CaixaFiltro &FiltroRelatorio::adicionaCaixa(const QString &grupo, const QString &nome, const QString &caption,
                                            bool marcado, bool visivel)
{
    if (CaixaFiltro *c = caixa(nome))
        return *c;
    // The struct declares nome before grupo, the reverse of this method's parameters; both are
    // QString, so swapping them would still compile. The final true is habilitado.
    m_caixas.push_back(std::make_unique<CaixaFiltro>(CaixaFiltro{nome, grupo, caption, marcado, visivel, true}));
    return *m_caixas.back();
}

CaixaFiltro *FiltroRelatorio::caixa(const QString &nome) const
{
    for (const auto &c : m_caixas)
        if (c->nome == nome)
            return c.get();
    return nullptr;
}

// An unknown name changes no box, but alterado is still emitted.
void FiltroRelatorio::CaixaClick(const QString &nome, bool marcado)
{
    if (CaixaFiltro *c = caixa(nome))
        c->marcado = marcado;
    emit alterado();
}

// ---- events

void FiltroRelatorio::FormActivate()
{
    for (const auto &f : m_faixas) {
        // A picker with presetNaAtivacao off is not even reopened here; its dialog has to call
        // Abre() and Preenche() itself.
        if (!f->presetNaAtivacao)
            continue;
        // Has to come before Preenche(), which reads the keys from the datasets this opens. A
        // false result is not an error: keys that cannot be read simply come out empty.
        f->Abre();
        f->Preenche();
    }
    // Reads the stock list at the first activation with the group visible; afterwards the dataset
    // stays open and the list is not read again.
    if (m_estoques && GrupoUnidadeEstoqueVisivel && !m_estoques->active())
        leEstoques();
    // Discards the stock picked before the dialog lost activation, whether or not the group is
    // visible.
    w_Estoque = m_dados.w_NumFarmacia;
    if (GrupoVisivel)
        AtualizaProdutos();
    emit alterado();
}

// The base has no report to offer, so an output click does nothing more until a dialog overrides
// this.
Report *FiltroRelatorio::PreparaRelatorio(int, OpcoesSaida &)
{
    return nullptr;
}

void FiltroRelatorio::BotaoSaidaClick(int Tag)
{
    // A period that ends before it starts selects nothing: said plainly rather than printed
    // as an empty report.
    if (w_DatasVisivel && w_DatasEditVisiveis && w_Data1.isValid() && w_Data2.isValid() && w_Data1 > w_Data2) {
        Prompter::current().warning(QStringLiteral("A data inicial (%1) é posterior à data final (%2).")
                                        .arg(w_Data1.toString(QStringLiteral("dd/MM/yyyy")),
                                             w_Data2.toString(QStringLiteral("dd/MM/yyyy"))));
        return;
    }
    OpcoesSaida opcoes;
    // The report is passed on by reference and not deleted here, so it must outlive the Saida()
    // call and stays with whoever made it.
    if (Report *relatorio = PreparaRelatorio(Tag, opcoes))
        Saida(*relatorio, Tag, opcoes);
}

bool FiltroRelatorio::Saida(Report &relatorio, int Tag, const OpcoesSaida &opcoes)
{
    if (!m_saida)
        throw std::logic_error("FiltroRelatorio: no report output installed");
    Prompter &prompter = Prompter::current();
    QString arquivo;
    if (Tag == TagPDF) {
        // Asked before the layout, so cancelling costs no report run and writes no text export
        // either.
        arquivo = prompter.saveFileName(QStringLiteral("Salvar como"), FiltroPDF, opcoes.arquivoPdf);
        if (arquivo.isEmpty())
            return false;
    }
    // Laid out once; every destination below gets this same document, so the preview after a
    // spreadsheet shows the rows that were exported.
    const ReportDocument documento = relatorio.prepare();
    // Has to follow prepare(), which is when the export gets its rows. A failed export is shown
    // but neither stops the main output nor changes the value returned.
    if (opcoes.exportaTexto) {
        const ExportResult texto = opcoes.exportaTexto->Grava();
        if (!texto)
            prompter.error(texto.message);
    }
    ExportResult resultado;
    switch (Tag) {
    case TagTela:
        m_saida->tela(documento);
        // The preview reports no result, so reaching its end counts as success.
        return true;
    case TagPDF:
        resultado = m_saida->pdf(documento, arquivo);
        break;
    case TagExcel:
        resultado = m_saida->planilha(documento);
        if (!resultado)
            prompter.error(resultado.message);
        else if (!resultado.message.isEmpty())
            prompter.information(resultado.message);
        // The preview opens even when the spreadsheet failed, and after the messages, because
        // tela() returns only when the user closes it. The result still tells how the spreadsheet
        // went.
        m_saida->tela(documento);
        return resultado.ok;
    // Takes TagImpressora and every tag without a case of its own, so a button with an unlisted
    // Tag prints.
    default:
        resultado = m_saida->impressora(documento);
        break;
    }
    if (!resultado) {
        prompter.error(resultado.message);
        return false;
    }
    return true;
}

// An invalid date becomes an empty string, so a label stays blank.
QString FiltroRelatorio::DataCurta(const QDate &data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Leaves the dataset open on its first row. The rows are copied into the result, so the list
// survives a later close of the dataset.
std::vector<ItemLookup> FiltroRelatorio::LeItens(Dataset &ds, const QString &chave, const QString &nome)
{
    std::vector<ItemLookup> itens;
    ds.close();
    ds.open();
    const Field &k = ds.fieldByName(chave);
    const Field &n = ds.fieldByName(nome);
    for (ds.first(); !ds.eof(); ds.next())
        itens.push_back({k.value(), n.asString()});
    ds.first();
    return itens;
}
