#pragma once

#include "data/Dataset.h"
#include "registers/ListagemCadastro.h"
#include "report/ReportDocument.h"
#include "ui/AcoesCadastro.h"
#include "ui/NavegacaoChave.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CadastroSimples;

// A closed list whose items begin with a code: "0100 - Medicamentos", "72000008 Ortese/Protese".
// The record stores the code part (the first `tamanho` characters; as a number when `numero`).
struct ListaCodificada {
    QStringList itens;
    int tamanho = 0;
    bool numero = false;

    // What choosing or typing `item` stores.
    QVariant valorDoItem(const QString &item) const;
    // The item whose code equals the stored value; empty when none does.
    QString itemDoValor(const QVariant &valor) const;
};

// A control of the edit panel: a text box, a coded list, a check box ("S"/"N"), a choice by
// name among the rows of another table (`consulta` reads their code and name) or a code box
// with a lookup button (`consulta` names the lookup's kind).
struct CampoTela {
    enum class Tipo { Texto, Lista, Marca, Numero, Escolha, Consulta };
    QString campo;
    QString rotulo;
    Tipo tipo = Tipo::Texto;
    const ListaCodificada *lista = nullptr;
    QString consulta{};
};

// A column whose value no two rows of a register may share, and how the refusal names it.
struct ColunaUnica {
    QString campo;
    QString rotulo;
};

// One register of the family of small code tables: everything in which the members differ.
struct MembroCadastro {
    enum class Modelo {
        ListaInteira,      // every row read, the cursor moves over them
        RegistroARegistro, // one record at a time by key
        SoGrade,           // one editable grid, no toolbar
    };
    enum class Banco { Estoque, Principal, Financeiro };

    QString classe;
    QString titulo;
    // Program whose rights the user needs (the menu item's caption); empty: no rights apply.
    QString programa;
    Banco banco = Banco::Estoque;
    QString tabela;
    QString chave;
    QString generator;
    // Whether a new row shows the generator's next value as its expected code.
    bool valorEsperado = false;
    QStringList select;
    // Line of `select` that record-at-a-time navigation rewrites; -1 for none.
    int linhaWhere = -1;
    // Line of `select` with "ORDER BY ..."; the next one holds the direction. -1: no title sort.
    int linhaOrdem = -1;
    Modelo modelo = Modelo::ListaInteira;
    QStringList obrigatorios;
    QStringList colunasGrade;
    // The grid's column titles, in the order of colunasGrade.
    QStringList titulosGrade;
    bool gradeEditavel = false;
    std::vector<CampoTela> campos;
    // Grid columns whose value is chosen from a list (members edited in the grid alone).
    std::vector<std::pair<QString, const ListaCodificada *>> listasGrade;
    AcoesCadastro::Colunas auditoria;
    // Go to code: the prompt of "Ir Para" (empty: no go-to) and whether the typed text is
    // cleaned of special characters first.
    QString promptIrPara;
    bool limpaIrPara = true;
    QString textoEditando = QStringLiteral("Editando...");
    QString confirmaExclusao = QStringLiteral("Deseja apagar o Registro?");
    // Asked before an edit is abandoned (record-at-a-time members); empty asks nothing.
    QString confirmaCancelamento;
    // Activation reads the rows again (others' saves appear).
    bool releAoAtivar = false;
    // A read-only list of every row beside the record, read again whenever the record is
    // opened or saved; empty for none.
    QStringList selectLista;
    bool imprime = false;
    // The printed listing: made on the first print and kept; registered for access control
    // under `programaListagem` at menu position 2, 7, `submenuListagem` before each print.
    std::function<std::unique_ptr<ListagemCadastro>(Transaction &)> criaListagem;
    QString programaListagem;
    int submenuListagem = 0;
    QString ajuda;
    // Columns that no two rows may share.
    std::vector<ColunaUnica> unicas;
    // The member's own rules, installed on the logic when it is built.
    std::function<void(CadastroSimples &)> regras;
};

// The coded lists of the members: marketplace units (3 digits) and categories (4 digits), the
// billing groupings (8-digit code and a blank) and "Sim"/"Não".
const ListaCodificada &UnidadesBionexo();
const ListaCodificada &CategoriasBionexo();
const ListaCodificada &AgrupamentosFaturamento();
const ListaCodificada &SimNao();
// "S" and "N" as they are stored.
const ListaCodificada &SN();

// The members of the family, and one of them by its class.
const std::vector<MembroCadastro> &MembrosCadastro();
const MembroCadastro &membroCadastro(const QString &classe);

// The logic of a small register (QtCore): its dataset, actions, rights, status, navigation by
// either model, go to code, title sort and the cancel rule, all from its member row. A member
// with rules of its own derives from it (TCad_CCusto, TTipoProduto, TCad_Grupo1) or installs
// them through `regras`.
class CadastroSimples : public QObject {
    Q_OBJECT
public:
    CadastroSimples(const MembroCadastro &membro, Transaction &tr, QObject *parent = nullptr);
    ~CadastroSimples() override;

    const MembroCadastro &membro() const { return m_membro; }

    // Activation: the rows again when the member says so, then the rights.
    virtual void Ativa();
    void AplicaDireitos();
    // Opening: the whole list, or the last record.
    virtual void Abre();

    // F6: asks the code and goes to it (as the member's model does).
    void IrPara();
    bool IrParaCodigo(const QString &texto);
    // Title click: orders by `origem` ("TABELA.COLUNA"), flipping the direction.
    void OrdenaPor(const QString &origem);
    static void OrdenaDataset(Dataset &ds, int linhaOrdem, const QString &origem);
    // Goes to the first row whose `campo` begins with `texto`, in any case.
    bool LocalizaPorInicio(const QString &campo, const QString &texto);

    // The information box of the current record's audit columns (the member's creation and
    // change user and date): the creator and creation date, and the last changer and change
    // date when the record was changed.
    QString TextoAuditoria() const;
    // The name of user `codigo` (main database), empty when none.
    static QString NomeUsuario(const QVariant &codigo);

    // The lookup dialog of the running program: the key chosen in lookup `tipo`, none when
    // cancelled. The window installs it.
    std::function<std::optional<QVariant>(const QString &tipo)> consulta;
    // The lookup button of field `campo`: the row enters edit state when it was browsing and
    // the field takes the chosen key; a cancelled lookup leaves the row as it is.
    virtual void BotaoConsulta(const QString &campo);

    // The codes and names a choice field offers, in the order its statement reads them.
    std::vector<std::pair<QVariant, QString>> Opcoes(const CampoTela &campo) const;

    // The listing, active rows only or all of them (the listing decides which rows those are).
    ListagemCadastro &Listagem();
    ReportDocument ImprimeListagem(bool somenteAtivos);

    Dataset Tabela;
    Dataset Lista;
    AcoesCadastro Acoes;
    NavegacaoChave Navegacao;

    // Gives the fields of `ds` the titles their grid columns show.
    static void TitulosDasColunas(Dataset &ds, const QStringList &campos, const QStringList &titulos);
    // Key `campo` of `ds` is given by the table's insert trigger: a new row may be saved without,
    // and it is never typed.
    static void ChaveDoGatilho(Dataset &ds, const QString &campo, QObject *dono);

    // Refuses with `texto` (a warning) and aborts the operation.
    [[noreturn]] static void Recusa(const QString &texto);

    // Deleting the current row of `ds`, a row of the register table `tabela`: refused, before
    // any question, while rows of any database name it (data/UsosDoCadastro.h), with how many
    // of each table use it.
    static void RecusaSeEmUso(const Dataset &ds, const QString &tabela);
    // The databases whose rows may name a register's row: the main, the stock and the finance
    // database, those this installation has.
    static std::vector<Database *> BancosDosCadastros();
    // The register's own check before a deletion (the member's uses; a member with a rule of
    // its own adds it). Runs before the question and again as the row is deleted.
    virtual void ConfereExclusao();
    // Ctrl+Del in a register's grid: a row being typed is dropped; a stored one is deleted as
    // the delete action does (its check first, then the question).
    void ExcluiDaGrade();
    // Saving a row whose unique column repeats another row's value: refused, naming it.
    static void RecusaSeRepetido(const Dataset &ds, const QString &tabela, const QString &chave,
                                 const std::vector<ColunaUnica> &unicas);

private:
    const MembroCadastro &m_membro;
    bool m_eraInclusao = false;
    std::unique_ptr<ListagemCadastro> m_listagem;
};

// The logic of member `classe` on its database's shared transaction of the running program.
CadastroSimples *CriaCadastroSimples(const QString &classe, QObject *parent = nullptr);
