#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class BarraCadastro;
class QComboBox;
class FieldBinder;
class QLabel;
class QLineEdit;
class QTabWidget;
class QWidget;
class TCadastro_CliFor;
struct ReportDocument;

// The clients and suppliers register window ("Cadastro de Clientes/Fornecedores"): the
// identity, address and terms page, the complementary data with the accounting accounts and the
// logo, the finance titles, the documents in the image bank, the stock entries, the client's
// receivables, the prints and the register toolbar. Pages keep the numbers of
// TCadastro_CliFor::Pagina and stand in that order, so pages built later slot in between. The
// rules live in TCadastro_CliFor.
class TCadastro_CliForWindow : public QWidget {
    Q_OBJECT
public:
    // Throws SilentAbort when the logged user may not open the screen.
    explicit TCadastro_CliForWindow(QWidget *parent = nullptr);
    ~TCadastro_CliForWindow() override;

    TCadastro_CliFor &logica() const { return *m_logica; }
    QTabWidget *paginas() const { return m_paginas; }
    // The tab of a page of TCadastro_CliFor::Pagina, -1 when this window has not built it.
    int indiceDaPagina(int pagina) const;

    // The image bank on the page "Arquivo Digital": shows the documents of owner `chave` (and
    // takes the focus), and closes that list. Without them the window has no such page.
    static inline std::function<void(QWidget *pagina, const QString &chave)> mostraDocumentos;
    static inline std::function<void(QWidget *pagina)> fechaDocumentos;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *montaGeral(QWidget *pagina);
    QWidget *montaComplementares(QWidget *pagina);
    QWidget *montaLogo(QWidget *pai);
    QWidget *adicionaPagina(int pagina, const QString &titulo);
    void mostraLogo();
    void previa(const std::function<ReportDocument()> &prepara);
    // The finance and stock pages (TCadastro_CliForFinanceiroWindow.cpp).
    void montaLancamentos(QWidget *pagina);
    void montaEntradas(QWidget *pagina);
    void montaReceber(QWidget *pagina);
    void montaListas();
    QWidget *montaFichaContato(QWidget *pai);
    void mostraFotoContato();
    void atualizaReceber();
    void desenhaGrafico();
    void atualiza();
    void buscaNome();
    void escolheConta(int alvo);
    void destacaFoco();
    void preencheListas();
    void mostraListas();

    TCadastro_CliFor *m_logica;
    FieldBinder *m_binder;
    FieldBinder *m_binderContatos = nullptr;
    class DBGrid *m_gradeContatos = nullptr;
    QLabel *m_fotoContato = nullptr;
    BarraCadastro *m_barra;
    QTabWidget *m_paginas;
    QWidget *m_cabecalho = nullptr;
    QLineEdit *m_cnpj = nullptr;
    QLineEdit *m_cpf = nullptr;
    QLineEdit *m_nome = nullptr;
    QLineEdit *m_contaCliente = nullptr;
    QLineEdit *m_contaFornecedor = nullptr;
    QLineEdit *m_contaAdiantamento = nullptr;
    QLabel *m_rotuloFantasia = nullptr;
    QLabel *m_rotuloCnpj = nullptr;
    QWidget *m_relatorio = nullptr;
    QComboBox *m_grupo = nullptr;
    QComboBox *m_banco = nullptr;
    QLabel *m_logo = nullptr;
    QWidget *m_documentosTitulo = nullptr;
    QTabWidget *m_subPaginas = nullptr;
    class QChartView *m_grafico = nullptr;
    QLabel *m_cabecalhoCliente = nullptr;
    QLabel *m_totalTitulos = nullptr;
    QLabel *m_totalAberto = nullptr;
    class QPlainTextEdit *m_historico = nullptr;
    class DBGrid *m_gradeReceber = nullptr;
    QWidget *m_arquivoDigital = nullptr;
    QWidget *m_temImagem = nullptr;
    QList<QWidget *> m_botoesConta;
    QList<QWidget *> m_botoesNavegando;
};
