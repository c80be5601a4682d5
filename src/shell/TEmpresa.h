#pragma once

#include "core/Cor.h"
#include "data/Dataset.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

class Database;
class TSGBD;

// One entry of the company-parameter catalogue: what the parameter switches, its key, the
// value it starts with and the group the editor files it under.
// Writes a field the user cannot change (the grid and the binder keep it read-only).
void EscreveCampoProtegido(Field &campo, const QVariant &valor);

struct ParametroCatalogo {
    const char16_t *descricao;
    const char16_t *parametro;
    const char16_t *valor;
    const char16_t *grupo;
};

// The company register "Dados da Empresa": the company rows of the main database (EMPRESAS,
// key RAZAOSOCIAL; no company is created or deleted here), the economic activities of the
// finance database, the editor of the company parameters of this system (EMPRESACONFIG, the
// tab "Parâmetros") and the catalogue run that seeds them. QtCore only: TEmpresaWindow shows it.
//
// Rights: editing the company row, loading a logo and editing or deleting a parameter need
// the edit right of the program "Dados da Empresa" (user "1" always has it); inserting a
// parameter needs none. Every post is committed at once (commit retaining) and the dataset
// read again on the same row.
//
// Created once with the window and kept for the run; refers to the connection module's
// connections, which outlive it. The finance database is optional: without it there is no
// activities dataset (Atividades() is null).
//
//   TEmpresa empresa(sgbd);
//   empresa.FormActivate();               // company rows on the first one
//   empresa.executa(TEmpresa::Editar);
//   empresa.Empresa.fieldByName("UF").setAsString(TEmpresa::SiglaUF("SE-SERGIPE"));
//   empresa.executa(TEmpresa::Salvar);
class TEmpresa : public QObject {
    Q_OBJECT
public:
    explicit TEmpresa(TSGBD &sgbd, QObject *parent = nullptr);
    // On the running program's connections (the screen opened from the menu).
    explicit TEmpresa(QObject *parent = nullptr);
    // The image database of the connections the register works on; null when there is none.
    Database *Imagens() const;
    ~TEmpresa() override;

    static QString programa() { return QStringLiteral("Dados da Empresa"); }

    Dataset Empresa;
    // Street types of the TISS table, by description.
    Dataset Logradouro;
    Dataset Parametros;
    Dataset *Atividades() const { return m_atividades.get(); }

    // --- the company row
    enum Comando { Editar, Salvar, Cancelar, Anterior, Proximo };
    // The user may edit the company row and the parameters (user "1" or ALTERAR "S").
    bool temDireitoAlterar() const { return m_podeAlterar; }
    bool habilitado(Comando c) const;
    void executa(Comando c);
    // Each time the window becomes the active child window. A row being edited is kept: reading
    // the rows again would drop what the user typed.
    void FormActivate();
    // The two report colours of the colour boxes, as the 32-bit colour value (system colours
    // are negative); stored by the save when greater than zero.
    qint64 CorRelatorio = 0;
    qint64 CorListras = 0;
    // Writes the text form of a colour into one of the four grid and title colour columns, while
    // the row is being edited; false when it is not.
    bool escreveCorTexto(const QString &campo, const Cor &cor);
    // The colour a colour text field holds now (black when blank or unreadable).
    Cor corDoCampo(const QString &campo) const;

    // The logo: a new picture (loaded from a file or pasted), put into edit mode first.
    // Refused without the edit right.
    void CarregaLogo(const QByteArray &imagem);
    // The refusal above, for a caller that asks first (before choosing a file).
    void exigeDireitoLogo() const;
    // Clears the logo (the window has copied it to the clipboard); same rights as above.
    void RecortaLogo();

    // --- access-control token: the service's address ("http://host:port") and login; the
    // request goes to its path "/zover/api/access/connect". Read from config.ini by the
    // constructor, section [tokenacesso] keys endereco, usuario and senha.
    QString enderecoToken;
    QString usuarioToken = QStringLiteral("administrador");
    QString senhaToken;
    void PegaToken();
    // The stored part of the service's answer: 256 characters from the 45th.
    static QString recorteToken(const QString &resposta);

    // --- helpers of the fields
    // The 26 entries of the "UF" drop-down ("AC-ACRE", ...).
    static const QStringList &UFs();
    // What "UF" stores: the first two characters, in capitals.
    static QString SiglaUF(const QString &texto);
    // What a "Sim"/"Não" drop-down stores: its first character.
    static QString SimNao(const QString &texto);
    // The text form of a colour: its name when the classic palette has one, else "$00BBGGRR".
    static QString corParaTexto(const Cor &cor);
    // The images of the company row: "empresa", or "empresa" and CODIGO when it is above 1.
    QString tipoImagem() const;
    // The help page of the window.
    QString enderecoAjuda() const;

    // --- economic activities (open only while their tab is shown)
    void mostraAtividades(bool visivel);
    // The activities grid's Insert key and Ctrl+Del (which asks first).
    void incluiAtividade();
    void excluiAtividade();

    // --- parameter editor
    enum class TipoBusca { Parametro, Descricao };
    void entraParametros();
    void saiParametros();
    // "Todos" and the groups of the parameters, as the tree shows them.
    QStringList Arvore;
    void MostraArvore();
    // A click on a tree node ("Todos" shows all).
    void escolheGrupo(const QString &grupo);
    QString grupoEscolhido;
    QString tituloParametros() const;
    bool colunaGrupoVisivel() const { return grupoEscolhido.isEmpty(); }
    // A click on a column title.
    void ordenaPor(const QString &campo);
    QString ordem() const { return Parametros.selectSql().value(3); }
    QString direcao() const { return Parametros.selectSql().value(4); }
    // The search box: each change restarts the wait; the search runs about 0.8 s later.
    void mudaBusca(const QString &texto);
    void tickBusca();
    TipoBusca tipoBusca = TipoBusca::Parametro;
    QTimer TimerBusca;
    void mostraAuditoriaParametro();
    // The grid's Insert key and Ctrl+Del (which asks first).
    void incluiParametro();
    void excluiParametro();
    // Edit right of the tab: the edit button's state.
    bool podeEditarParametros() const;

    // --- parameter catalogue
    static const std::vector<ParametroCatalogo> &catalogoGeral();
    static const std::vector<ParametroCatalogo> &catalogoZelvaro();
    // Makes sure one catalogue entry exists for this system; true when it created the row.
    bool IncParametro(const QString &w_Descricao, const QString &w_Parametro, const QString &w_Valor,
                      const QString &w_grupo);
    // The stock list; returns how many rows it created.
    qint16 ParametrosZelvaro();
    // "Recuperar Parametros".
    void BitBtn1Click();

    // Hooks the window fills: the tree was rebuilt; the search or a catalogue run changed the
    // list.
    std::function<void()> arvoreMudou;

signals:
    void estadoMudou();

private:
    void iniciaParametros();
    void reabreEmpresa(bool primeiraLinha);
    void reabreCompartilhada();
    void leCoresRelatorio();
    void salvar();
    void cancelar();
    void abreParametros();
    void filtroSistema();
    void reabreNaLinha(Dataset &ds, const QString &chave);
    void ParametrosNewRecord(Dataset &ds);
    void ParametrosBeforeEdit(Dataset &ds);
    void ParametrosAfterEdit(Dataset &ds);
    void ParametrosBeforeDelete(Dataset &ds);
    void exigeDireito(const QString &mensagem) const;
    qint16 rodaLista(const std::vector<ParametroCatalogo> &lista);

    TSGBD &m_sgbd;
    std::unique_ptr<Dataset> m_atividades;
    bool m_podeAlterar = false;
    bool m_semGuarda = false;
    int m_contadorBusca = 0;
    QString m_textoBusca;
    QVariantMap m_filtroParams;
};
