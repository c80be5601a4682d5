// The example of docs/writing-a-screen.md, built and run: a register of supplier groups made
// of the kit's pieces only.

#include "core/TDadosAmbiente.h"

#include "data/DbError.h"
#include "ui/AcessoTela.h"
#include "ui/AcoesCadastro.h"
#include "ui/BarraCadastro.h"
#include "ui/FieldBinder.h"
#include "ui/NavegacaoChave.h"

#include <QAction>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Builds a small register screen over GRUPOFORNEC and runs it against copies of the demo
// databases. The logic class owns the dataset, the actions and the key navigation; the window
// binds two edits to the dataset and puts the actions on a bar. A navigation action goes from
// Acoes to Navegacao, which moves the dataset to another key, while saving passes through the
// before-post check. The user and the rights must be in place before the window is created,
// because its construction asks for the rights.
class TCad_GrupoFornec : public QObject {
public:
    explicit TCad_GrupoFornec(Transaction &tr, QObject *parent = nullptr)
        : QObject(parent), GrupoFornec(tr, this), Acoes(GrupoFornec, this), Navegacao(GrupoFornec)
    {
        GrupoFornec.setObjectName("GrupoFornec");
        GrupoFornec.setTable("GRUPOFORNEC", "INDICE");
        GrupoFornec.setSelectSql("select * from GRUPOFORNEC\nwhere 1=0");
        GrupoFornec.setGenerator("INDICE", "GEN_GRUPOFORNEC");
        GrupoFornec.setCommitAfterPost(true);
        GrupoFornec.addField("DESCRICAO").setRequired(true);
        Acoes.colunas = {"USER1", "DATA1", "IP", "VERSAO", "USER2", "DATA2", "IP1", "VERSAO1"};
        Acoes.setDireitos(DireitosDoPrograma("Grupos de Fornecedores"));
        Navegacao.tabela = "GRUPOFORNEC";
        Navegacao.campo = "INDICE";
        Navegacao.generator = "GEN_GRUPOFORNEC";
        Navegacao.linhaWhere = 1;
        Navegacao.faixaAnterior = Navegacao.faixaUltimo = 3000;
        Acoes.navegacao = [this](AcoesCadastro::Acao a) { Navegacao.move(a); };
        GrupoFornec.beforePost.add(this, [this](Dataset &ds) { GrupoFornecBeforePost(ds); });
    }
    void GrupoFornecBeforePost(Dataset &ds)
    {
        // Text of spaces alone trims to empty, so it is refused just as an empty description is.
        if (ds.fieldByName("DESCRICAO").asString().trimmed().isEmpty())
            throw DataError("Informe a descrição");
    }

    // Must stay the first member: Acoes and Navegacao are constructed from it.
    Dataset GrupoFornec;
    AcoesCadastro Acoes;
    NavegacaoChave Navegacao;
};

class TCad_GrupoFornecWindow : public QWidget {
public:
    explicit TCad_GrupoFornecWindow(QWidget *parent = nullptr)
        : QWidget(parent), m_logica(new TCad_GrupoFornec(ContextoSistema::atual().sgbd->TransZelva(), this))
    {
        // m_logica exists by now, but it is a child of this widget, so the QWidget base deletes it
        // when the exception leaves the constructor.
        if (!PermiteAbrirTela("Grupos de Fornecedores"))
            throw SilentAbort();
        auto *form = new QFormLayout;
        auto *indice = new QLineEdit(this), *descricao = new QLineEdit(this);
        auto binder = new FieldBinder(m_logica->GrupoFornec, this);
        binder->bind(indice, "INDICE");
        binder->bind(descricao, "DESCRICAO");
        form->addRow("Código", indice);
        form->addRow("Descrição", descricao);
        auto *barra = new BarraCadastro(m_logica->Acoes, this);
        barra->instalaAtalhos(this);
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(barra);
        // Comes last, so that the edits and the bar are already connected when the first record
        // arrives.
        m_logica->Acoes.executa(AcoesCadastro::Ultimo);
    }
    TCad_GrupoFornec *m_logica;
};

TEST(ExemploTela, TheDocumentedRegisterOpensNavigatesAndStamps)
{
    AmbienteDados a(TestDatabases::Content::Demo, {QStringLiteral("fatura"), QStringLiteral("zelva")});
    for (int i = 1; i <= 3; ++i)
        a.dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO GRUPOFORNEC (DESCRICAO) VALUES ('GRUPO %1')").arg(i));
    a.cria();
    a.ctx.UsuarioEmUso = QStringLiteral("1");
    a.ctx.IPMaquina = QStringLiteral("10.1.1.1");
    a.dados->Acesso().open();

    TCad_GrupoFornecWindow w;
    Dataset &ds = w.m_logica->GrupoFornec;
    const int ultimo = ds.fieldByName("INDICE").asInteger();
    EXPECT_EQ(w.findChild<QLabel *>("Estado")->text(), "Navegando...");
    w.m_logica->Acoes.executa(AcoesCadastro::Anterior);
    // The inserts take consecutive keys, so the previous record is ultimo - 1; the row count of 1
    // shows that the dataset holds one record at a time.
    EXPECT_EQ(ds.fieldByName("INDICE").asInteger(), ultimo - 1);
    EXPECT_EQ(ds.rowCount(), 1);

    w.findChild<QAction *>("AcaoIncluir")->trigger();
    ds.fieldByName("DESCRICAO").setAsString("NOVO GRUPO");
    w.findChild<QAction *>("AcaoSalvar")->trigger();
    EXPECT_TRUE(a.prompter.shown.empty()) << a.prompter.texts().join('\n').toStdString();
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    EXPECT_EQ(ds.fieldByName("IP").asString(), "10.1.1.1");
    EXPECT_EQ(ds.fieldByName("USER1").asInteger(), 1);
    EXPECT_TRUE(a.prompter.shown.empty()) << a.prompter.texts().join('\n').toStdString();
}

} // namespace
