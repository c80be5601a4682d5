#pragma once

#include "data/Dataset.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class Transaction;

// The rights editor: per user and program, the right to open the program (a row of ACESSOSC)
// and the finer rights to include, edit, delete and print in it; user profiles (FUNCAO with
// their rights in PERFILAL) applied to users; a user's rights copied to another user or sent
// to him by e-mail. Works on the main database; every post and delete is committed at once, so
// the access check sees a right as soon as it is written.
//
// Messages go through Prompter::current(); refusals end in SilentAbort. Database errors of
// posts, deletes and the copy propagate; the bulk updates report them per row and go on.
//
//   TControleAcesso c(sgbd.TransFatura());
//   c.FormActivate();
//   c.EscolheUsuario(2);
//   c.paginaDireita = TControleAcesso::Direita::Rotinas;
//   c.ProgramasSelecionados = {"Produtos", "Kits"};
//   c.ColocarAcesso();
class TControleAcesso : public QObject {
    Q_OBJECT
public:
    enum class Esquerda { Usuarios, Perfil };
    enum class Direita { Rotinas, Arvore, Perfil };

    // One item of the main menu as the tree reads it: caption (with its "&"), tag, items; and
    // the program it opens, when the menu says: its name (empty: the caption), its menu
    // position and kind.
    struct ItemMenu {
        QString caption;
        int tag = 0;
        std::vector<ItemMenu> itens;
        QString programa;
        int horizontal = -1;
        int vertical = -1;
        int submenu = -1;
        QChar tipo;
    };
    // One node of the tree "Menu de Opções do Sistema": the text the menu shows and the
    // program a grant of the node gives (the item's program name, which stays the same when
    // the item is renamed).
    struct No {
        QString texto;
        std::vector<No> filhos;
        QString programa;
        int horizontal = -1;
        int vertical = -1;
        int submenu = -1;
        QChar tipo;

        QString nomePrograma() const { return programa.isEmpty() ? texto : programa; }
    };

    explicit TControleAcesso(Transaction &tr, QObject *parent = nullptr);
    // On the running program's connections (the screen opened from the menu).
    explicit TControleAcesso(QObject *parent = nullptr);
    // The main database's transaction the screen and its listings read.
    Transaction &transacao() const { return m_tr; }

    // code, name, e-mail, department and sex of every user, by name
    Dataset Usuarios;
    // the chosen user's rights; its second line is the filter line
    Dataset Acesso_Operador;
    // the programs; its second line is the filter line
    Dataset Programa;
    // the users holding a right to the current program
    Dataset UserRotina;
    Dataset Perfil;
    Dataset Perfil2;

    Esquerda paginaEsquerda() const { return m_esquerda; }
    Direita paginaDireita() const { return m_direita; }
    // Choosing the left page "Perfil" takes the right page away from "Perfil" (to "Árvore").
    void setPaginaEsquerda(Esquerda pagina);
    // The right page "Perfil" cannot be chosen while the left page shows "Perfil".
    void setPaginaDireita(Direita pagina);
    // Whether the right page "Perfil" is offered.
    bool perfilDireitoDisponivel() const { return m_esquerda != Esquerda::Perfil; }

    // ---- the chosen user
    // -1 when nobody is chosen.
    int usuarioEscolhido() const { return m_usuario; }
    // Moves the user list to that user (nobody when the code is unknown or below 0) and
    // reloads his rights.
    void EscolheUsuario(int codigo);
    // Leaving the code box: the user of that code, nobody when it is empty or not a number.
    void SaiCodigo(const QString &texto);
    // Department name of the chosen user (empty when he has none).
    QString NomeDepartamento() const { return m_departamento; }

    // ---- the menu tree
    std::vector<No> Arvore;
    void MontaArvore(const std::vector<ItemMenu> &menus);
    // What a node grants: the node itself when it has fewer than two children, otherwise
    // each child, or the grandchildren of a child that has children.
    static QStringList ProgramasDoNo(const No &no);
    static std::vector<const No *> FolhasDoNo(const No &no);
    // The node at that path of indexes in Arvore (null when there is none).
    const No *no(const std::vector<int> &caminho) const;

    // ---- what "Colocar Acesso" takes from the right page
    QStringList ProgramasSelecionados;
    std::vector<int> NoSelecionado;

    // ---- the buttons
    void ColocarAcesso();
    void RetirarAcesso();
    void ApagarTodosAcessos();
    // "S" grants, "N" withdraws include, edit and delete on every listed right.
    void AcessoTotal(const QString &valor);
    void RetirarExclusao();
    void CopiarAcessos();
    // A new profile, named in the list (an unnamed one is not saved).
    void IncluirPerfil();
    // The current profile with its rights, after confirmation.
    void ExcluirPerfil();
    void EnviarEmail();
    // The lines of the rights e-mail for the chosen user (without sending anything).
    QStringList LinhasEmail();

    // ---- searches
    void BuscaAcessos(const QString &texto);
    void BuscaProgramas(const QString &texto);
    // A click on a column title of the user's rights: ordered by it, alternating direction.
    void OrdenaAcessos(const QString &campo);

    // ---- lifecycle
    void FormActivate();
    void FormClose();

    // The moment stamped into DATA1/DATA2 (tests fix it).
    std::function<QDateTime()> Agora = [] { return QDateTime::currentDateTime(); };

    static const QString NomePrograma;

private:
    int usuarioLogado() const;
    void reabreAcessos();
    void reabreUserRotina();
    void reabreMantendo(Dataset &ds);
    void concedeUsuario(const QString &programa, const QString *incluir, const QString *alterar, const QString *excluir,
                        bool pulaExistente);
    void concedePerfil(const QString &programa);
    bool usuarioTem(const QString &programa);
    QString relatorioDoPrograma(const QString &programa);
    // Registers the program a tree node grants, at its menu position, when the table lacks it.
    void registraPrograma(const No &no);
    void removeDireito();
    void atualizaEmMassa(const std::function<void(Dataset &)> &muda, const QString &erro);
    void leDepartamento();
    QStringList listaOrdem() const;

    Transaction &m_tr;
    Esquerda m_esquerda = Esquerda::Usuarios;
    Direita m_direita = Direita::Arvore;
    int m_usuario = -1;
    QString m_departamento;
    QString m_programaNovo;
    bool m_apagando = false;
    QString m_ordem = QStringLiteral("ORDER BY PROGRAMA");
    QString m_ordemCampo;
    bool m_ordemDesc = false;
};
