#pragma once

#include "data/Dataset.h"
#include "ui/AcoesCadastro.h"
#include "ui/NavegacaoChave.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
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

// A control of the edit panel: a text box, a coded list or a check box ("S"/"N").
struct CampoTela {
    enum class Tipo { Texto, Lista, Marca, Numero };
    QString campo;
    QString rotulo;
    Tipo tipo = Tipo::Texto;
    const ListaCodificada *lista = nullptr;
    QStringList opcoes;
};

// One register of the family of small code tables: everything in which the members differ.
struct MembroCadastro {
    enum class Modelo {
        ListaInteira,      // every row read, the cursor moves over them
        RegistroARegistro, // one record at a time by key
        SoGrade,           // one editable grid, no toolbar
    };
    enum class Banco { Estoque, Principal };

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
    bool gradeEditavel = false;
    std::vector<CampoTela> campos;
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
    QString ajuda;
    // The member's own rules, installed on the logic when it is built.
    std::function<void(CadastroSimples &)> regras;
};

// The coded lists of the members: marketplace units (3 digits) and categories (4 digits), the
// billing groupings (8-digit code and a blank) and "Sim"/"Não".
const ListaCodificada &UnidadesBionexo();
const ListaCodificada &CategoriasBionexo();
const ListaCodificada &AgrupamentosFaturamento();
const ListaCodificada &SimNao();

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

    Dataset Tabela;
    Dataset Lista;
    AcoesCadastro Acoes;
    NavegacaoChave Navegacao;

    // Key `campo` of `ds` is given by the table's insert trigger: a new row may be saved without.
    static void ChaveDoGatilho(Dataset &ds, const QString &campo, QObject *dono);

    // Refuses with `texto` (a warning) and aborts the operation.
    [[noreturn]] static void Recusa(const QString &texto);

private:
    const MembroCadastro &m_membro;
    bool m_eraInclusao = false;
};

// The logic of member `classe` on its database's shared transaction of the running program.
CadastroSimples *CriaCadastroSimples(const QString &classe, QObject *parent = nullptr);
