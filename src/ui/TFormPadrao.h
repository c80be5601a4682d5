#pragma once

#include "data/Dataset.h"
#include "ui/AcoesCadastro.h"
#include "ui/NavegacaoChave.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

class Transaction;

// The generic register of one table with an integer key: navigation one record at a time,
// include, edit, delete with a reason, post, cancel, go to code, search by name, audit and a
// list, all on top of the register actions (AcoesCadastro) and key navigation
// (NavegacaoChave). A descendant gives `Tabela` its statements and fields, fills the public
// settings and calls CarregaForm(), which checks the access (ControleAcesso), reads the four
// rights and opens the last record. Refused, it says "Seu usuário nao tem acesso a esse
// módulo" and emits fechar(). QtCore only; TFormPadraoWindow shows it.
//
//   class TConsultaDef : public TFormPadrao {
//       TConsultaDef(Transaction &tr) : TFormPadrao(tr) {
//           Tabela.setTable("DEF", "CODIGO");
//           Tabela.setSelectSql("select * from DEF\n");
//           NomeTabela = "def"; CampoChave = "codigo"; LinhaWhere = 1; ControleAcesso = "D.E.F.";
//       }
//   };
//   def.CarregaForm();
class TFormPadrao : public QObject {
    Q_OBJECT
public:
    explicit TFormPadrao(Transaction &tr, QObject *parent = nullptr);
    ~TFormPadrao() override;

    // --- settings, cleared by FormCreate()
    QString NomeTabela;
    QString CampoChave;
    QString Generator;
    int LinhaWhere = 0;
    // A further condition of the go-to-key search, joined as written; the values it names
    // (":NAME") come from ValoresBusca, bound, never pasted into the text.
    QString ComplementoBusca;
    QVariantMap ValoresBusca;
    QString UsuarioCriacao, UsuarioModificacao, DataCriacao, DataModificacao;
    // Stamps IP1/VERSAO1 on insert and IP2/VERSAO2 on edit.
    bool IpVersao = false;
    QString MotivoExclusao;
    QString ChaveImagem;
    QString Endereco, Numero, Bairro, Cidade, UF, Cep;
    QString ParametroConsulta;
    QString TextoManual;
    QString ControleAcesso;

    bool PodeIncluir = false;
    bool PodeAlterar = false;
    bool PodeExcluir = false;
    bool PodeImprimir = false;

    // The register's editable dataset; posts and deletes are committed at once.
    Dataset Tabela;
    // The list: exactly three lines, the select, "ORDER BY ..." and "ASC" or "DESC".
    Dataset ListaDados;
    AcoesCadastro Acoes;
    NavegacaoChave Navegacao;

    // Clears every setting and right.
    void FormCreate();
    // Applies the settings and the access check; false when refused (fechar() was emitted).
    // Runs again at every activation, re-reading the rights.
    bool CarregaForm();
    bool acessoRecusado() const { return m_recusado; }

    // Shows the record whose key is `chave`; true when found.
    bool LocalizaRegistro(const QString &chave);
    // F6: asks the code ("Ir Para", "Codigo..."), goes there or warns "Registro não Encontrado."
    // and shows the previous record again.
    void BuscaCodigoExecute();
    // F3: the lookup of kind ParametroConsulta (through escolheNome), then goes to the key.
    void BuscaNomeExecute();
    std::function<std::optional<QVariant>(const QString &tipo)> escolheNome;

    // Title click on the list: orders by `origem` ("TABELA.COLUNA"), flipping the direction.
    void OrdenaLista(const QString &origem);
    // Double click on the list: goes to that row's key.
    void ListaEscolhida();

    bool paginaImagensVisivel() const { return !ChaveImagem.isEmpty(); }
    bool paginaListagemVisivel() const { return !ListaDados.selectSql().join(QString()).trimmed().isEmpty(); }
    bool paginaMapaVisivel() const;
    // The image-bank key of the record: ChaveImagem and the record's key.
    QString chaveImagemAtual() const;
    // The record's address as the map takes it: street, number, district, city, state, postal code.
    QStringList enderecoAtual() const;

signals:
    void fechar();
    void configurado();

private:
    void aplicaColunas();

    bool m_recusado = false;
};
