#pragma once

#include "documento/DocumentoWindow.h"

#include <QList>

#include <functional>
#include <memory>
#include <vector>

class BarraCadastro;
class DBGrid;
class FieldBinder;
class GradeDocumentoWindow;
class ListaDoPacote;
class QComboBox;
class QLabel;
class QLineEdit;
class QSplitter;
class QTabWidget;
class QVBoxLayout;
class TCad_Pacote;
class TFiltroPacotesDialog;
class TListaKits4;
class QCheckBox;
struct ColunaGrade;

// The kit register window ("Cadastro de Kits"): page "Dados - F7" with the kit's header and its
// contents lists, page "Lista de Pacotes - F8" with every kit, page "Cód. Barra" with the kit's
// barcode units (the kit's code and header move onto it while it is shown), the tabs on the left
// and the register toolbar at the bottom. The rules live in TCad_Pacote.
class TCad_PacoteWindow : public DocumentoWindow {
    Q_OBJECT
public:
    // Throws SilentAbort when the logged user may not open the screen.
    explicit TCad_PacoteWindow(QWidget *parent = nullptr);
    ~TCad_PacoteWindow() override;

    TCad_Pacote &logica() const { return *m_logica; }
    QTabWidget *paginas() const { return m_paginas; }
    QTabWidget *conteudo() const { return m_conteudo; }
    // The label screen opened on a kit (its code and name); the program sets it at start-up,
    // so this folder does not include the labels screen.
    static inline std::function<void(QWidget *dono, qint64 pacote, const QString &nome)> AbreEtiqueta;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *montaDados(QWidget *pagina);
    QWidget *montaCabecalho(QWidget *pai);
    QWidget *montaConteudo(QWidget *pai);
    QWidget *montaLista(QWidget *pagina);
    QWidget *montaBarras(QWidget *pagina);
    void mostraKitNaPagina(int pagina);
    GradeDocumentoWindow *grade(ListaDoPacote &lista, std::vector<ColunaGrade> colunas, const QString &nome, QWidget *pai);
    // Opens the picker of a column of a list and writes what was chosen.
    void escolhe(ListaDoPacote &lista, const QString &campo);
    void buscaNome();
    void etiqueta();
    // The kit filter with its report kind and the "Listar Todos Pacotes" box preset.
    void relatorioPacotes(const QString &tipo, bool todosPacotes);
    void listaMatMed();
    void mostraEstado() override;
    void mostraDados() override;
    void destacaFoco();

    TCad_Pacote *m_logica;
    FieldBinder *m_binder;
    BarraCadastro *m_barra;
    QTabWidget *m_paginas;
    QTabWidget *m_conteudo = nullptr;
    QLineEdit *m_nome = nullptr;
    QLineEdit *m_mensagemSonda = nullptr;
    QComboBox *m_especialidade = nullptr;
    QComboBox *m_convenio = nullptr;
    QLabel *m_barraFiltro = nullptr;
    DBGrid *m_extras = nullptr;
    DBGrid *m_convenios = nullptr;
    DBGrid *m_procedimentos = nullptr;
    QWidget *m_topo = nullptr;
    QWidget *m_painelCabecalho = nullptr;
    QSplitter *m_divisor = nullptr;
    QVBoxLayout *m_layoutDados = nullptr;
    QVBoxLayout *m_layoutBarras = nullptr;
    QList<QWidget *> m_soNavegando;
    QList<QWidget *> m_caixas;
    TFiltroPacotesDialog *m_filtroPacotes = nullptr;
    std::unique_ptr<TListaKits4> m_listaKits4;
    QCheckBox *m_diretoImpressora = nullptr;
};
